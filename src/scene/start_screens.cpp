/*
 * Builds the screens a player meets first: the splash with its loading bar, the main menu and the
 * choice of mode. Most buttons report to the flow object, while the classic, settings and sound
 * controls work through components or objects of their own. Each builder leaves its canvas in the
 * UI_Manager for the flow code to use.
 */
#include "flow/mute_indicator.hpp"
#include "flow/progress_notice.hpp"
#include "flow/sound_look.hpp"
#include "flow/ui_manager.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scene/classic_scene.hpp"
#include "scene/main_scene.hpp"
#include "scene/scene_link.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"
#include "state/game_names.hpp"

namespace qp::scene {

namespace {

void buildSplash(Scene& scene, UI_Manager& flow) {
    // Sort order 100 puts the splash above the menus at 10 and the settings dialog at 35.
    GameObject& canvas = makeCanvas(scene, "CanvasLoadingScreen", 100, true);
    makeImage(canvas, "background", "splash_bg", kFullScreen);
    makeTitle(canvas, "Quiverpop", {0, 84}, 96);
    GameObject& frame = makeImage(canvas, "loading_frame", "bar_frame", {{0, -170}, {400, 40}});
    GameObject& fill = makeImage(frame, "Splash_LoadingBar", "bar_fill", {{0, 0}, {400, 40}});
    auto* bar = fill.getComponent<UiImage>();
    // The bar is one picture revealed sideways by its fill amount, so it starts empty at 0 without
    // any change of size. The flow keeps the image itself, as that is where the amount is set.
    bar->setFillMethod(FillMethod::Horizontal);
    bar->setFillAmount(0);
    makeLabel(canvas, "loading_text", "Loading...", {{0, -215}, {300, 36}}, theme::kBodySize,
              theme::kInk);
    flow.CanvasLoadingScreen = &canvas;
    flow.Splash_LoadingBar = bar;
}

void buildMainMenu(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "game_mainMenuCanvas", 10, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    addSparkles(canvas, {{-300, 200}, {310, 215}, {-380, 40}, {400, 70}, {200, 120}});
    makeTitle(canvas, "Quiverpop", {0, 165}, 104);
    makeLabel(canvas, "tagline", "Draw, aim, pop!", {{0, 85}, {600, 40}}, theme::kBodySize,
              theme::kInk);
    GameObject& play = makeButton(canvas, "play", "button_pill", {{0, -20}, {300, 100}});
    makeCaption(play, "Play", {0, 4}, {260, 80}, 48);
    onClick(play, flow.gameObject(), "tap_MainMenu_UI");
    focusFirst(play);
    GameObject& classic = makeButton(canvas, "classicbtn", "button_pill", {{0, -108}, {240, 66}});
    makeCaption(classic, "Classic", {0, 3}, {210, 48}, theme::kButtonTextSize);
    // The button carries its own SceneLink and is its own click target, so opening the classic
    // scene does not pass through the flow object.
    classic.addComponent<SceneLink>().sceneName = kClassicScene;
    onClick(classic, classic, "open");

    // Stands in the same box as the sound button made next, so the two pictures share one place in
    // the row; the component on each deals with its look.
    makeImage(canvas, "sound_off_look", "button_sound_off", {{-150, -190}, kRoundButton})
        .addComponent<MuteIndicator>();
    GameObject& sound =
        makeButton(canvas, "bgsound", "button_sound_on", {{-150, -190}, kRoundButton});
    sound.addComponent<SoundLook>();
    GameObject& rate =
        makeIconButton(canvas, "ratebtn", "button_round", "icon_rate", {{-50, -190}, kRoundButton});
    GameObject& more =
        makeIconButton(canvas, "morebtn", "button_round", "icon_more", {{50, -190}, kRoundButton});
    // These three and the play button share one handler, so the method name does not say which was
    // pressed; only the button differs.
    for (GameObject* b : {&sound, &rate, &more}) onClick(*b, flow.gameObject(), "tap_MainMenu_UI");
    GameObject& settings = makeIconButton(canvas, "menusettingsbtn", "button_round",
                                          "icon_settings", {{150, -190}, kRoundButton});
    // The click goes to the controller, which stays active while the settings canvas is hidden. It
    // must already be in the scene here, because the result of find is dereferenced at once.
    onClick(settings, *scene.find("SettingsScreen"), "open");
    // Starts empty, with the component that owns the message on the label's own object.
    makeLabel(canvas, "progress_notice", "", {{0, -262}, {980, 60}}, theme::kSmallSize, theme::kInk)
        .addComponent<ProgressNotice>();
    flow.game_mainMenuCanvas = &canvas;
}

void buildModeSelection(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "CanvasGameModes", 10, false);
    makeImage(canvas, "background", "menu_bg", kFullScreen);
    addSparkles(canvas, {{-450, 120}, {455, 150}, {-160, 200}, {170, 215}});
    makeLabel(canvas, "heading", "Choose a mode", {{0, 235}, {600, 60}}, theme::kHeadingSize,
              theme::kInk);
    struct Mode {
        const char* name;
        const char* sprite;
        const char* caption;
        float x;
    };
    // Cards 250 wide at x = -310, 0 and 310 leave 60 pixels between them. The object name
    // identifies the mode, as the three cards share one handler; the last card is wired like the
    // others.
    for (const Mode& m : {Mode{names::kCandyMode, "mode_candy", "Candy", -310},
                          Mode{names::kTimeMode, "mode_time", "Time", 0},
                          Mode{"ComingSoon", "mode_soon", "Soon", 310}}) {
        GameObject& card = makeButton(canvas, m.name, m.sprite, {{m.x, -25}, {250, 321}});
        makeCaption(card, m.caption, {0, -107}, {200, 44}, theme::kButtonTextSize);
        onClick(card, flow.gameObject(), "setGameMode");
    }
    makeBackButton(canvas, flow.gameObject());
    flow.game_ModeSelectionCanvas = &canvas;
}

}  // namespace

void buildStartScreens(Scene& scene, UI_Manager& flow) {
    buildSplash(scene, flow);
    buildMainMenu(scene, flow);
    buildModeSelection(scene, flow);
}

}  // namespace qp::scene
