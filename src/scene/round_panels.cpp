/*
 * Builds the panels that cover the round display: the pause panel, and one veil shared by four
 * results (level won, level lost, challenge beaten, challenge missed). Each panel gets a row of
 * icon buttons that call methods on the flow controller's object by name. Both veils are left
 * inactive and stored in flow. Child order carries meaning: it decides which button takes the
 * focus and where a star bar is found.
 */
#include <initializer_list>

#include "flow/ui_manager.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "scene/main_scene.hpp"
#include "scene/replay_link.hpp"
#include "scene/screen_parts.hpp"
#include "scene/share_overlay.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

constexpr Color kDim{0.18f, 0.06f, 0.2f, 0.55f};
constexpr Vec2 kPanelSize{560, 380};
constexpr float kButtonRow = -115;
constexpr Vec2 kPanelButton{96, 96};

// One entry of a button row; a click calls `method` by name on the flow object, with `arg`.
struct PanelButton {
    const char* name;
    const char* icon;
    const char* method;
    CallArg arg;
};

void addHeading(GameObject& panel, const char* heading) {
    makeLabel(panel, "heading", heading, {{0, 125}, {480, 60}}, theme::kHeadingSize, theme::kInk);
}

GameObject& makePanel(GameObject& parent, const char* name, const char* heading) {
    GameObject& panel = makeImage(parent, name, "panel", {{0, 0}, kPanelSize});
    addHeading(panel, heading);
    return panel;
}

// A result panel's home button is its way out, as the back key's; the focus starts on the
// panel's last button, the one that plays on.
void makeResultPanelKeys(GameObject& panel) {
    GameObject* last = nullptr;
    for (int i = 0; i < panel.childCount(); ++i) {
        GameObject& child = *panel.child(i);
        // Headings, notes and star frames have no UiButton, and the share button is passed over by
        // name, so `last` ends on the row's final button: selectionscenebtn on level_complete,
        // forwardbtn on challenge_beaten.
        if (!child.getComponent<UiButton>() || child.name() == "sharebtn") continue;
        if (child.name() == "homebtn") answers(child, {Shortcut::Back});
        last = &child;
    }
    if (last) focusFirst(*last);
}

void addButtons(GameObject& panel, GameObject& flowObject,
                std::initializer_list<PanelButton> buttons) {
    const float spacing = 120;
    // Centres the row on x = 0. Four buttons start at -120 * 3 / 2 = -180 and land at -180, -60,
    // 60 and 180; being 96 wide, they leave gaps of 24.
    float x = -spacing * static_cast<float>(buttons.size() - 1) / 2;
    for (const PanelButton& b : buttons) {
        GameObject& button =
            makeIconButton(panel, b.name, "button_round", b.icon, {{x, kButtonRow}, kPanelButton});
        onClick(button, flowObject, b.method, b.arg);
        x += spacing;
    }
}

// A star bar two levels down, where the round end looks for it: holder / frame / image.
void addStarBar(GameObject& holder, const char* sprite) {
    GameObject& frame = makeGroup(holder, "star_frame", {{0, 25}, {300, 125}});
    makeImage(frame, "star_image", sprite, {{0, 0}, {300, 125}});
}

void buildPausePanel(GameObject& canvas, UI_Manager& flow) {
    GameObject& dim = makeVeil(canvas, "GamePlay_PausePanel", kFullScreen, kDim);
    GameObject& panel = makePanel(dim, "pause_panel", "Paused");
    makeLabel(panel, "hint", "Take a breath, the bubbles will wait.", {{0, 40}, {480, 40}},
              theme::kBodySize, theme::kInk);
    // Both GameEnding buttons pass the same empty argument, so only the button's name differs
    // between them; tap_PasuePanel_UI is told its choice by number, 2 or 3.
    addButtons(panel, flow.gameObject(),
               {{"homebtn", "icon_home", "GameEnding", {}},
                {"retryscenebtn", "icon_retry", "GameEnding", {}},
                {"pauseleavebtn", "icon_clock", "tap_PasuePanel_UI", 2},
                {"pauseresumebtn", "icon_play", "tap_PasuePanel_UI", 3}});
    // Taken while the resume button is still the last child; once the settings button below is
    // added, the same expression would give that one instead.
    GameObject& resume = *panel.child(panel.childCount() - 1);
    GameObject& settings = makeIconButton(panel, "pausesettingsbtn", "button_round",
                                          "icon_settings", {{225, 130}, {72, 72}});
    onClick(settings, *panel.scene().find("SettingsScreen"), "open");
    focusFirst(answers(resume, {Shortcut::Back, Shortcut::Pause}));
    dim.setActive(false);
    flow.GamePlay_PausePanel = &dim;
}

void buildResultPanel(GameObject& canvas, UI_Manager& flow) {
    GameObject& dim = makeVeil(canvas, "Challenge_EndPanel", kFullScreen, kDim);
    GameObject& flowObject = flow.gameObject();

    GameObject& won = makePanel(dim, "level_complete", "Level complete!");
    addButtons(won, flowObject,
               {{"homebtn", "icon_home", "GameEnding", {}},
                {"retryscenebtn", "icon_retry", "GameEnding", {}},
                {"selectionscenebtn", "icon_levels", "GameEnding", {}}});
    // A sibling of the won panel, not its child, so it has to be shown and hidden along with it as
    // a separate step.
    GameObject& stars = makeGroup(dim, "level_stars", {{0, 0}, {300, 150}});
    addStarBar(stars, "Filling_StarBar3");

    // The empty star bar is the panel's first child, where the round end looks for it.
    GameObject& lost = makeImage(dim, "level_failed", "panel", {{0, 0}, kPanelSize});
    addStarBar(lost, "unfill starts");
    // Added by hand after the star bar, because makePanel would have made the heading the first
    // child.
    addHeading(lost, "Out of time!");
    addButtons(lost, flowObject,
               {{"homebtn", "icon_home", "GameEnding", {}},
                {"retryscenebtn", "icon_retry", "GameEnding", {}},
                {"selectionscenebtn", "icon_levels", "GameEnding", {}}});

    GameObject& beaten = makePanel(dim, "challenge_beaten", "New target set!");
    makeLabel(beaten, "note", "You beat the target: the next stage is faster.",
              {{0, 30}, {480, 40}}, theme::kBodySize, theme::kInk);
    addButtons(beaten, flowObject,
               {{"homebtn", "icon_home", "GameEnding", {}},
                {"forwardbtn", "icon_next", "GameEnding", {}}});

    GameObject& missed = makePanel(dim, "challenge_missed", "Not quite!");
    makeLabel(missed, "note", "Score above the target to reach the next stage.",
              {{0, 30}, {480, 40}}, theme::kBodySize, theme::kInk);
    addButtons(missed, flowObject,
               {{"homebtn", "icon_home", "GameEnding", {}},
                {"retryscenebtn", "icon_retry", "GameEnding", {}}});

    for (GameObject* panel : {&won, &lost, &beaten, &missed}) {
        addShareButton(*panel, {250, 160});
        // Runs before the replay button exists: that button is not passed over by name, so added
        // earlier it would become the last one and take the starting focus.
        makeResultPanelKeys(*panel);
        // Mirrors the share button's place. At 72 wide it spans x -286 to -214, overhanging the
        // panel's edge at -280 by 6.
        addReplayButton(*panel, {-250, 160});
    }
    // The results are switched off one by one as well as through the veil, so showing one takes
    // activating both the veil and that panel.
    for (GameObject* child : {&won, &stars, &lost, &beaten, &missed}) child->setActive(false);
    dim.setActive(false);
    flow.Challenge_EndPanel = &dim;
}

}  // namespace

void buildRoundPanels(GameObject& playCanvas, UI_Manager& flow) {
    buildPausePanel(playCanvas, flow);
    buildResultPanel(playCanvas, flow);
}

}  // namespace qp::scene
