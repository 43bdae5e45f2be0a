/*
 * Builds the classic round's canvases and wires them to its controller. Each builder makes and
 * fills its canvas, then leaves it in a field of the controller, along with the labels and bars
 * the controller can change later. Control comes back through the buttons, which call methods by
 * name on the controller's object, on the store or on the button itself. The controller must
 * therefore already sit on its object when the builders run. Which screen covers which follows
 * from the sort orders.
 */
#include "scene/classic_screens.hpp"

#include "classic/bow_and_arrow.hpp"
#include "platform/canvas.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scene/main_scene.hpp"
#include "scene/replay_link.hpp"
#include "scene/scene_link.hpp"
#include "scene/screen_parts.hpp"
#include "scene/share_overlay.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp {

namespace {

using scene::answers;
using scene::Box;
using scene::focusFirst;
using scene::kFullScreen;
using scene::kRoundButton;
using scene::makeButton;
using scene::makeCanvas;
using scene::makeCaption;
using scene::makeIconButton;
using scene::makeImage;
using scene::makeLabel;
using scene::onClick;

constexpr const char* kMainScene = "main";
constexpr Color kVeil{0.18f, 0.06f, 0.2f, 0.6f};
// Past the screen on every side, so that it covers the letterbox bars too.
constexpr Box kVeilBox{{0, 0}, {Canvas::kSize.x * 3, Canvas::kSize.y * 3}};
constexpr Box kPanel{{0, -10}, {680, 470}};
constexpr Box kSmallPanel{{0, 0}, {560, 340}};
constexpr Vec2 kPanelButton{76, 76};
// The screen reaches 300 pixels above its centre (6 units at 0.02 units a pixel), so this row is
// centred 42 pixels below the top edge.
constexpr float kHudY = 258;
constexpr Color kBadgeColor{0.93f, 0.2f, 0.55f, 1};
// The coin counter sits where popped coin packages fly to, world (1.45, 4.45).
constexpr Vec2 kCoinCounter{72, 222};

namespace order {
// A higher order is drawn later and gets presses first, and the Back key goes to the topmost
// button that answers it. With the menu (10) over the round's display (5), Back presses the menu's
// home button; with the instructions (20) over both, it presses their OK button instead.
constexpr int kGame = 5;
constexpr int kMenu = 10;
constexpr int kTitle = 11;
constexpr int kPanels = 20;
constexpr int kGameOver = 30;
constexpr int kExitDialog = 40;
constexpr int kStore = 50;
}  // namespace order

// Gives null for an object without a UiText, so pass only labels: buildHighScore uses a result
// straight away.
UiText* textOf(GameObject& label) {
    return label.getComponent<UiText>();
}

// The caption box is 40 narrower and 20 lower than the pill, so the text keeps off the rounded
// ends: a 300 by 96 pill gets a 260 by 76 caption. The button is returned, not the caption, so
// that the caller can attach the handler.
GameObject& makePill(GameObject& parent, const char* name, const char* caption, Box box) {
    GameObject& button = makeButton(parent, name, "button_pill", box);
    makeCaption(button, caption, {0, 4}, {box.size.x - 40, box.size.y - 20},
                theme::kButtonTextSize);
    return button;
}

void buildMenu(Scene& scene, bowAndArrow& classic) {
    GameObject& self = classic.gameObject();
    GameObject& canvas = makeCanvas(scene, "menuCanvas", order::kMenu, true);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    makeImage(canvas, "target_badge", "target", {{0, 40}, {150, 150}});
    // The method is named by a string, which the compiler does not check: renaming it in the
    // controller means changing it here too.
    onClick(makePill(canvas, "startbtn", "Play", {{0, -95}, {300, 96}}), self, "startGame");
    struct Round {
        const char* name;
        const char* icon;
        float x;
        const char* method;
    };
    // These two take the left half of the bottom row, at -220 and -110; the store and home buttons
    // below mirror them at 110 and 220, so moving one calls for moving its opposite.
    for (const Round& r : {Round{"instructionsbtn", "icon_info", -220, "showInstructions"},
                           Round{"highscorebtn", "icon_trophy", -110, "showHighscore"}}) {
        onClick(makeIconButton(canvas, r.name, "button_round", r.icon, {{r.x, -215}, kRoundButton}),
                self, r.method);
    }
    // Built before its button, because the button's handlers need the store object as their
    // receiver.
    GameObject& store = scene::buildStore(scene, "CanvasArcheryStore", order::kStore, {});
    GameObject& storeButton = makeIconButton(canvas, "storebtn", "button_round", "icon_store",
                                             {{110, -215}, kRoundButton});
    // One press makes two calls on the store's object; shop_open is registered ahead of
    // Update_ArcheryShop.
    onClick(storeButton, store, "shop_open");
    onClick(storeButton, store, "Update_ArcheryShop");
    GameObject& home = makeIconButton(canvas, "mainmenubtn", "button_round", "icon_home",
                                      {{220, -215}, kRoundButton});
    // The link sits on the button's own object, which is why home is both the button and the
    // receiver of "open" below.
    home.addComponent<SceneLink>().sceneName = kMainScene;
    onClick(home, home, "open");
    answers(home, {Shortcut::Back});
    classic.menuCanvas = &canvas;

    // At order 11 the title lies over the menu's full-screen background at 10; with a lower order
    // the background would cover it.
    GameObject& title = makeCanvas(scene, "menutitle", order::kTitle, true);
    scene::makeTitle(title, "Classic Archery", {0, 190}, 84);
    makeLabel(title, "tagline", "21 arrows, one target. Hit the gold for a bonus arrow!",
              {{0, 128}, {800, 36}}, theme::kBodySize, theme::kInk);
    classic.menutitle = &title;
}

void buildInstructions(Scene& scene, bowAndArrow& classic) {
    GameObject& canvas = makeCanvas(scene, "instructionsCanvas", order::kPanels, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    GameObject& panel = makeImage(canvas, "panel", "panel", kPanel);
    makeLabel(panel, "heading", "How to play", {{0, 158}, {560, 56}}, theme::kHeadingSize,
              theme::kInk);
    // The bow turns away from the pointer: aiming is about where the pointer is from the bow.
    const char* lines[] = {
        "Press behind the bow, away from the target:",
        "the arrow flies from there through the bow.",
        "Pull further from the bow to shoot harder.",
        "Rings score 10 to 50; gold gives a bonus arrow.",
        "Pop bubbles on the way: candies +5, coins +3.",
    };
    // The five lines land at 100, 58, 16, -26 and -68. Each is 34 high, so a step of 42 leaves 8
    // between them, and the last ends at -85, above the OK button's top at -107. A sixth line at
    // -110 would run into the button.
    float y = 100;
    for (const char* line : lines) {
        makeLabel(panel, "line", line, {{0, y}, {580, 34}}, theme::kBodySize, theme::kInk);
        y -= 42;
    }
    GameObject& hide = makeIconButton(panel, "hideinstructionsbtn", "button_round", "icon_ok",
                                      {{0, -145}, kPanelButton});
    // answers returns the button it was given, so the shortcut and the handler can be set in one
    // expression.
    onClick(answers(hide, {Shortcut::Back}), classic.gameObject(), "hideInstructions");
    classic.instructionsCanvas = &canvas;
}

void buildHighScore(Scene& scene, bowAndArrow& classic) {
    GameObject& canvas = makeCanvas(scene, "highscoreCanvas", order::kPanels, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    // From the top down, each inside the panel's dashed line and clear of the next.
    GameObject& panel = makeImage(canvas, "panel", "panel", kPanel);
    makeLabel(panel, "heading", "High score", {{0, 158}, {560, 56}}, theme::kHeadingSize,
              theme::kInk);
    // Covers heights 47 to 127, between the heading's lower edge at 130 and the top of the first
    // score line at 44, so there is little room to enlarge it.
    makeImage(panel, "trophy", "icon_trophy", {{0, 87}, {80, 80}});
    classic.actualHighscoreText =
        textOf(makeLabel(panel, "actualHighscoreText", "Actual Hiscore: 0 points",
                         {{0, 22}, {560, 44}}, theme::kButtonTextSize, theme::kInk));
    classic.newHighscoreText =
        textOf(makeLabel(panel, "newHighscoreText", "Your Score: 0 points", {{0, -22}, {560, 44}},
                         theme::kButtonTextSize, theme::kInk));
    GameObject& badge = makeLabel(panel, "newHighText", "New high score!", {{0, -74}, {560, 48}},
                                  theme::kHeadingSize, kBadgeColor);
    classic.newHighText = textOf(badge);
    // Disabling hides the label but keeps its text, so announcing a record takes only
    // setEnabled(true).
    classic.newHighText->setEnabled(false);
    GameObject& hide = makeIconButton(panel, "hidehighscorebtn", "button_round", "icon_ok",
                                      {{0, -145}, kPanelButton});
    onClick(answers(hide, {Shortcut::Back}), classic.gameObject(), "hideHighScore");
    scene::addShareButton(panel, {250, 165});
    classic.highscoreCanvas = &canvas;
}

// Returns the fill, not the frame, since the fill amount is what shows the value. The fill alone
// carries the plain name; the icon and the frame get a suffix. The bar reaches 120 to each side of
// `at` and the icon's right edge is 128 to the left, which leaves a gap of 8.
UiImage& makeBar(GameObject& canvas, const char* name, const char* icon, Vec2 at) {
    makeImage(canvas, std::string(name) + "_icon", icon, {{at.x - 150, at.y}, {44, 44}});
    GameObject& frame =
        makeImage(canvas, std::string(name) + "_frame", "bar_frame", {at, {240, 30}});
    auto* fill = makeImage(frame, name, "bar_fill", {{0, 0}, {240, 30}}).getComponent<UiImage>();
    fill->setFillMethod(FillMethod::Horizontal);
    fill->setFillAmount(1);
    return *fill;
}

void buildGameDisplay(Scene& scene, bowAndArrow& classic) {
    GameObject& canvas = makeCanvas(scene, "gameCanvas", order::kGame, false);
    GameObject& menu = makeIconButton(canvas, "menubtn", "button_round", "icon_home",
                                      {{-462, kHudY - 6}, {64, 64}});
    onClick(answers(menu, {Shortcut::Back}), classic.gameObject(), "showMenu");
    makeImage(canvas, "arrows_icon", "icon_arrows", {{-380, kHudY}, {48, 48}});
    classic.arrowText = textOf(scene::makeCounter(
        canvas, "arrowText", ": 20", {{-318, kHudY}, {90, 40}}, theme::kButtonTextSize));
    makeLabel(canvas, "score_caption", "Score", {{-190, kHudY}, {110, 40}}, theme::kBodySize,
              theme::kInk);
    classic.scoreText = textOf(scene::makeCounter(
        canvas, "scoreText", "0", {{-105, kHudY}, {100, 40}}, theme::kButtonTextSize));
    // Placed relative to kCoinCounter, so the icon follows if the counter moves: with the counter
    // at x 72 the icon is at 32.
    makeImage(canvas, "coin_icon", "coin", {{kCoinCounter.x - 40, kCoinCounter.y}, {40, 40}});
    classic.coinText = textOf(scene::makeCounter(canvas, "coinText", "0", {kCoinCounter, {70, 40}},
                                                 theme::kButtonTextSize));
    classic.timebar = &makeBar(canvas, "timebar", "icon_clock", {355, kHudY});
    // The step of 48 down from the time bar leaves 4 pixels between the two 44-pixel icons; a
    // smaller step soon makes them overlap.
    classic.accuracyMeter = &makeBar(canvas, "lolu", "icon_target", {355, kHudY - 48});
    // makeBar leaves a bar full, so the half-way start has to be set after it.
    classic.accuracyMeter->setFillAmount(0.5f);
    makeImage(canvas, "slowDown", "slowDown", {{-440, 150}, {80, 80}}, theme::kInvisible);
    classic.gameCanvas = &canvas;
}

void buildGameOver(Scene& scene, bowAndArrow& classic) {
    GameObject& canvas = makeCanvas(scene, "gameOverCanvas", order::kGameOver, false);
    // The veil comes before the panel because a later sibling lies on top; made after it, the veil
    // would cover the panel and its buttons.
    scene::makeVeil(canvas, "veil", kVeilBox, kVeil);
    GameObject& panel = makeImage(canvas, "panel", "panel_small", kSmallPanel);
    makeLabel(panel, "heading", "Quiver empty!", {{0, 92}, {440, 56}}, theme::kHeadingSize,
              theme::kInk);
    classic.endscoreText = textOf(
        makeLabel(panel, "endscoreText", "", {{0, 18}, {440, 80}}, theme::kBodySize, theme::kInk));
    GameObject& ok = makePill(panel, "checkhighscorebtn", "OK", {{0, -86}, {200, 72}});
    // A button that answers Back normally gets the first focus only when nothing else can take it.
    // The panel also has a replay button, so focusFirst is what makes OK the starting choice.
    onClick(focusFirst(answers(ok, {Shortcut::Back})), classic.gameObject(), "checkHighScore");
    scene::addReplayButton(panel, {-230, 120});
    classic.gameOverCanvas = &canvas;
}

// Nothing in the classic round opens it: the back key on the menu goes back to the main scene.
void buildExitDialog(Scene& scene, bowAndArrow& classic) {
    GameObject& canvas = makeCanvas(scene, "CanvasExitDialog", order::kExitDialog, false);
    scene::makeVeil(canvas, "veil", kVeilBox, kVeil);
    GameObject& panel = makeImage(canvas, "panel", "panel_small", kSmallPanel);
    makeLabel(panel, "heading", "Leave Quiverpop?", {{0, 60}, {480, 56}}, theme::kHeadingSize,
              theme::kInk);
    classic.CanvasExitDialog = &canvas;
}

}  // namespace

// The builders do not use each other's results, and their sort orders settle the stacking. The one
// tie is between the instructions and the high score, both at 20, so showing them together would
// leave their order to something other than these constants.
void buildClassicScreens(Scene& scene, bowAndArrow& classic) {
    buildMenu(scene, classic);
    buildInstructions(scene, classic);
    buildHighScore(scene, classic);
    buildGameDisplay(scene, classic);
    buildGameOver(scene, classic);
    buildExitDialog(scene, classic);
}

}  // namespace qp
