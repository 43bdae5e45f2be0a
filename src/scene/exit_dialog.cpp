/*
 * Builds the dialog that asks before leaving the game and ties it to the screen flow. The panel's
 * buttons call methods by name on a separate controller object, whose ExitDialog component is then
 * given the panel, the flow, and the main menu's canvas and buttons. The main menu must be in the
 * flow before this runs; without it, Main and All_Buttons are not filled in.
 */
#include <string_view>
#include <vector>

#include "flow/exit_dialog.hpp"
#include "flow/ui_manager.hpp"
#include "platform/canvas.hpp"
#include "platform/scene.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "scene/main_scene.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

constexpr Color kVeil{0.18f, 0.06f, 0.2f, 0.55f};
// Past the screen on every side, so that it covers the letterbox bars too.
constexpr Box kVeilBox{{0, 0}, {Canvas::kSize.x * 3, Canvas::kSize.y * 3}};
constexpr Vec2 kPanelSize{560, 360};
constexpr float kButtonRowY = -40;
constexpr float kCaptionY = -110;
constexpr float kButtonSpacing = 140;
constexpr Vec2 kDialogButton{96, 96};

struct DialogButton {
    const char* name;
    const char* icon;
    const char* caption;
    const char* method;
};

// Searches the whole tree below root, so buttons nested inside panels or other buttons are found
// too; root itself is not tested.
void collectButtons(GameObject& root, std::vector<Ref<GameObject>>& into) {
    for (int i = 0; i < root.childCount(); ++i) {
        GameObject& child = *root.child(i);
        if (child.getComponent<UiButton>()) into.emplace_back(child);
        collectButtons(child, into);
    }
}

GameObject& buildPanel(GameObject& canvas, GameObject& controller) {
    GameObject& panel = makeImage(canvas, "exitDialog", "panel", {{0, 0}, kPanelSize});
    // Overrides the centred place from the box above, so the panel starts out closed.
    panel.transform().setLocalPosition(ExitDialog::kClosedPlace);
    makeLabel(panel, "heading", "Leave the game?", {{0, 110}, {480, 60}}, theme::kHeadingSize,
              theme::kInk);
    makeLabel(panel, "note", "The bubbles will miss you!", {{0, 58}, {480, 36}}, theme::kBodySize,
              theme::kInk);
    const DialogButton buttons[] = {{"exityesbtn", "icon_yes", "Yes", "BtnYes"},
                                    {"exitnobtn", "icon_no", "No", "BtnNo"},
                                    {"exitratebtn", "icon_rate", "Rate us", "BtnRate"}};
    // Three buttons land at -140, 0 and 140; being 96 wide, they stand 44 apart. A fourth would
    // need a new start to keep the row centred.
    float x = -kButtonSpacing;
    for (const DialogButton& b : buttons) {
        GameObject& button = makeIconButton(panel, b.name, "button_round", b.icon,
                                            {{x, kButtonRowY}, kDialogButton});
        onClick(button, controller, b.method);
        // Back and the first focus both go to No, so a hasty key press keeps the player in the
        // game. The string_view makes this compare the text, not the pointers.
        if (std::string_view(b.name) == "exitnobtn") focusFirst(answers(button, {Shortcut::Back}));
        makeLabel(panel, "caption", b.caption, {{x, kCaptionY}, {130, 32}}, theme::kBodySize,
                  theme::kInk);
        x += kButtonSpacing;
    }
    return panel;
}

}  // namespace

void buildExitDialog(Scene& scene, UI_Manager& flow) {
    GameObject& canvas = makeCanvas(scene, "game_exitDialogCanvas", 40, false);
    makeVeil(canvas, "veil", kVeilBox, kVeil);

    // The dialog listens for the back key from an object that stays active while its canvas
    // is hidden.
    GameObject& controller = scene.create("ExitDialog");
    auto& dialog = controller.addComponent<ExitDialog>();
    dialog.exitDialog = &buildPanel(canvas, controller);
    dialog.ui = &flow;
    if (GameObject* menu = flow.game_mainMenuCanvas.get()) {
        dialog.Main = menu->getComponent<Canvas>();
        collectButtons(*menu, dialog.All_Buttons);
    }
    flow.game_exitDialogCanvas = &canvas;
}

}  // namespace qp::scene
