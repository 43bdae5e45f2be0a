/*
 * Builds the two selection screens, the paged grid of levels and the list of timed challenges,
 * from shared widget helpers. Nothing is decided here when a control is pressed: every button is
 * wired by method name to the flow object, and buttons of one kind share one method. At the end
 * each builder stores its canvas and its group of buttons in the UI_Manager, which is how the flow
 * code reaches what was built.
 */
#include <string>

#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "scene/main_scene.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"
#include "state/game_names.hpp"

namespace qp::scene {

namespace {

// Exactly two pages of kPerPage. The page loop in buildPageControls counts to a literal 2, so a
// third page needs a change there as well.
constexpr int kLevels = 30;
constexpr int kColumns = 5;
constexpr int kPerPage = 15;
constexpr float kPageWidth = 850;  // the second page stands this far right of the first
constexpr Vec2 kLevelSpacing{130, 135};
constexpr Vec2 kLevelButton{100, 100};

// Takes k from 0 and gives a centre within the level group, with both pages side by side. For k =
// 17 the page is 1 and the place on it 2, so column 0, row 0 and {850, 130}; k = 0 gives {-260,
// 130}.
Vec2 levelButtonPlace(int k) {
    const int onPage = k % kPerPage;
    const auto page = static_cast<float>(k / kPerPage);
    // Subtracting 2 centres five columns on x = 0, turning 0..4 into -2..2; it has to follow
    // kColumns.
    const auto column = static_cast<float>(onPage % kColumns - 2);
    const auto row = static_cast<float>(onPage / kColumns);
    return {page * kPageWidth + column * kLevelSpacing.x, 130 - row * kLevelSpacing.y};
}

void buildLevelButton(GameObject& parent, GameObject& flowObject, int k) {
    GameObject& button = makeButton(parent, "Level" + std::to_string(k + 1), "level_button",
                                    {levelButtonPlace(k), kLevelButton});
    makeLabel(button, "number", std::to_string(k + 1), {{0, 8}, {90, 60}}, 40, theme::kWhite);
    makeImage(button, "stars", "unfill starts", {{0, -62}, {96, 40}});
    // Only the first level is open before anything was played.
    const bool open = k == 0;
    // Open levels get a lock too, only with alpha 0, so all level buttons have the same children.
    makeImage(button, "lock", "icon_lock", {{32, 30}, {48, 48}}, {1, 1, 1, open ? 0.0f : 1.0f});
    onClick(button, flowObject, "select_Level");
    button.getComponent<UiButton>()->setInteractable(open);
}

void buildPageControls(GameObject& canvas, GameObject& flowObject) {
    GameObject& left = makeIconButton(canvas, "LevelSelection_left_btn", "button_round",
                                      "icon_arrow_left", {{-460, -20}, kRoundButton});
    GameObject& right = makeIconButton(canvas, "LevelSelection_right_btn", "button_round",
                                       "icon_arrow_right", {{460, -20}, kRoundButton});
    left.getComponent<UiButton>()->setInteractable(false);
    left.getComponent<UiImage>()->setColor({1, 1, 1, 0.5f});
    for (GameObject* b : {&left, &right}) onClick(*b, flowObject, "LevelSelection_UI");

    GameObject& locator = makeGroup(canvas, "LevelLocator", {{0, -262}, {80, 30}});
    // The dots stand at x = -18 and 18, centred on the locator. Both holders carry an active dot,
    // and only alpha tells which page is current, starting with the first to match the disabled
    // left arrow.
    for (int page = 0; page < 2; ++page) {
        GameObject& holder = makeImage(locator, "page" + std::to_string(page + 1), "page_dot",
                                       {{static_cast<float>(page) * 36 - 18, 0}, {24, 24}});
        makeImage(holder, "dot", "page_dot_active", {{0, 0}, {24, 24}},
                  {1, 1, 1, page == 0 ? 1.0f : 0.0f});
    }
}

void buildLevelSelection(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "SpecificCandyBased_SubMode", 10, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    makeLabel(canvas, "heading", "Choose a level", {{0, 245}, {600, 60}}, theme::kHeadingSize,
              theme::kInk);
    // Holds the buttons of both pages and nothing else. The heading, arrows, dots and back button
    // hang on the canvas, so moving this group leaves them in place.
    GameObject& levels = makeGroup(canvas, "Level_buttons", {{0, -10}, {1024, 400}});
    for (int k = 0; k < kLevels; ++k) buildLevelButton(levels, flow.gameObject(), k);
    buildPageControls(canvas, flow.gameObject());
    makeBackButton(canvas, flow.gameObject());
    flow.SpecificCandyBased_SubMode = &canvas;
    flow.Level_buttons = &levels;
}

constexpr int kCardNameSize = 22;
constexpr int kCardLineSize = 18;

void buildChallengeList(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "CanvasTimeBased_SubModes", 10, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    makeLabel(canvas, "heading", "Beat the clock", {{0, 245}, {600, 60}}, theme::kHeadingSize,
              theme::kInk);
    GameObject& bundle = makeGroup(canvas, "TimeModes_Bundles", {{0, -20}, {400, 400}});
    // Card centres fall at y = 130, -5 and -140, which leaves 15 pixels between cards 120 high.
    // The stage and target lines start empty.
    for (int i = 0; i < 3; ++i) {
        GameObject& card =
            makeButton(bundle, names::kChallenges[static_cast<std::size_t>(i)], "challenge_card",
                       {{0, 130 - static_cast<float>(i) * 135}, {360, 120}});
        // Three lines on the card's cream panel (44 above its centre to 34 below), apart.
        makeLabel(card, "name", names::kChallenges[static_cast<std::size_t>(i)],
                  {{42, 28}, {230, 28}}, kCardNameSize, theme::kInk);
        makeLabel(card, "stage", "", {{42, 2}, {230, 23}}, kCardLineSize, theme::kInk);
        makeLabel(card, "target", "", {{42, -22}, {230, 23}}, kCardLineSize, theme::kInk);
        onClick(card, flow.gameObject(), "setTimeMode");
    }
    makeBackButton(canvas, flow.gameObject());
    flow.game_timeModeCanvas = &canvas;
    flow.TimeModes_Bundles = &bundle;
}

}  // namespace

void buildSelectionScreens(Scene& scene, UI_Manager& flow) {
    buildLevelSelection(scene, flow);
    buildChallengeList(scene, flow);
}

}  // namespace qp::scene
