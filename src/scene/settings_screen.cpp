/*
 * Builds the settings dialog as two separate objects: a hidden canvas with everything visible on
 * it, and a controller that carries the SettingsScreen behaviour and receives the presses. Each
 * row helper places a label and its control and returns the part that shows the value, a fill bar
 * or a switch text. The builder stores those in the behaviour's fields, so the controls call the
 * controller and the controller can reach what they display.
 */
#include "flow/settings_screen.hpp"
#include "platform/canvas.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "scene/main_scene.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

constexpr Color kVeil{0.18f, 0.06f, 0.2f, 0.55f};
// Three times the canvas on each axis and centred, so it reaches one full canvas width or height
// past each edge.
constexpr Box kVeilBox{{0, 0}, {Canvas::kSize.x * 3, Canvas::kSize.y * 3}};
constexpr Vec2 kPanelSize{720, 540};
constexpr float kFirstRowY = 140;
constexpr float kRowSpacing = 64;
constexpr float kLabelX = -130;
constexpr float kControlX = 190;
constexpr Vec2 kStepButton{60, 60};
constexpr Vec2 kVolumeBar{150, 26};
constexpr Vec2 kSwitch{170, 56};

// Row 0 is the top one at y = 140 and each next row is 64 lower; the last one used, row 5, lands
// at -180, inside the panel's lower edge at -270.
float rowY(int row) {
    return kFirstRowY - static_cast<float>(row) * kRowSpacing;
}

void addRowLabel(GameObject& panel, const char* text, int row) {
    GameObject& label = makeLabel(panel, "label", text, {{kLabelX, rowY(row)}, {360, 40}},
                                  theme::kBodySize, theme::kInk);
    // With a box 360 wide centred on kLabelX, left alignment starts all labels at x = -310.
    label.getComponent<UiText>()->setAlign(TextAlign::Left);
}

GameObject& addStepButton(GameObject& panel, const char* name, const char* caption, float x,
                          int row, GameObject& target, const char* method) {
    GameObject& button = makeButton(panel, name, "button_round", {{x, rowY(row)}, kStepButton});
    makeCaption(button, caption, {0, 3}, {50, 50}, theme::kButtonTextSize);
    onClick(button, target, method);
    return button;
}

// A volume: a bar that shows it, with a step down on its left and a step up on its right.
UiImage& addVolumeRow(GameObject& panel, const char* text, const char* name, int row,
                      GameObject& target, const char* down, const char* up) {
    addRowLabel(panel, text, row);
    const std::string base(name);
    // The steps sit 115 to either side of the bar: the bar spans x = 115 to 265 and the buttons 45
    // to 105 and 275 to 335, leaving 10 pixels between them.
    addStepButton(panel, (base + "downbtn").c_str(), "-", kControlX - 115, row, target, down);
    GameObject& frame =
        makeImage(panel, base + "volume_frame", "bar_frame", {{kControlX, rowY(row)}, kVolumeBar});
    GameObject& fill = makeImage(frame, base + "volume", "bar_fill", {{0, 0}, kVolumeBar});
    addStepButton(panel, (base + "upbtn").c_str(), "+", kControlX + 115, row, target, up);
    // The caller gets the inner fill, not its frame, since the fill is the image whose shown width
    // stands for the volume.
    auto* bar = fill.getComponent<UiImage>();
    bar->setFillMethod(FillMethod::Horizontal);
    return *bar;
}

UiText& addSwitchRow(GameObject& panel, const char* text, const char* name, int row,
                     GameObject& target, const char* method) {
    addRowLabel(panel, text, row);
    GameObject& button = makeButton(panel, name, "button_pill", {{kControlX, rowY(row)}, kSwitch});
    makeCaption(button, "Off", {0, 2}, {150, 44}, theme::kBodySize);
    onClick(button, target, method);
    // makeCaption returns nothing, so the caption is fetched back as the button's last child.
    // Anything added to the button after the caption would be picked up here instead.
    return *button.child(button.childCount() - 1)->getComponent<UiText>();
}

}  // namespace

// Returns the controller, not the canvas. The main menu looks the controller up by its name, so
// this has to run before the start screens are built.
GameObject& buildSettingsScreen(Scene& scene) {
    GameObject& canvas = makeCanvas(scene, "SettingsCanvas", 35, false);
    makeVeil(canvas, "veil", kVeilBox, kVeil);
    // The controller stays active while its canvas is hidden, so the ways in can reach it.
    GameObject& controller = scene.create("SettingsScreen");
    auto& settings = controller.addComponent<SettingsScreen>();
    settings.screen = &canvas;
    GameObject& panel = makeImage(canvas, "settings_panel", "panel", {{0, -10}, kPanelSize});
    makeLabel(panel, "heading", "Settings", {{0, 215}, {480, 60}}, theme::kHeadingSize,
              theme::kInk);
    GameObject& close = makeIconButton(panel, "closesettingsbtn", "button_round", "icon_close",
                                       {{300, 210}, {72, 72}});
    onClick(answers(close, {Shortcut::Back}), controller, "close");

    settings.musicVolume =
        &addVolumeRow(panel, "Music", "music", 0, controller, "musicDown", "musicUp");
    settings.effectsVolume =
        &addVolumeRow(panel, "Sound effects", "effects", 1, controller, "effectsDown", "effectsUp");
    settings.fullscreenText =
        &addSwitchRow(panel, "Fullscreen", "fullscreenbtn", 2, controller, "toggleFullscreen");
    settings.pauseOnFocusLossText = &addSwitchRow(panel, "Pause when away", "focuspausebtn", 3,
                                                  controller, "togglePauseOnFocusLoss");
    settings.aimGuideText =
        &addSwitchRow(panel, "Aim guide", "aimguidebtn", 4, controller, "toggleAimGuide");
    settings.reducedMotionText = &addSwitchRow(panel, "Reduced motion", "reducedmotionbtn", 5,
                                               controller, "toggleReducedMotion");
    canvas.setActive(false);
    return controller;
}

}  // namespace qp::scene
