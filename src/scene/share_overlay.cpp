/*
 * Builds the hidden overlay that is shown during a share, the object that runs the share, and the
 * buttons that start one. The buttons know the running object only by its name in the scene, so
 * the overlay has to exist before the first button is added.
 */
#include "scene/share_overlay.hpp"

#include "input/native_share_script.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "scene/screen_parts.hpp"
#include "scene/theme.hpp"
#include "scene/ui_builder.hpp"

namespace qp::scene {

namespace {

// Above every screen and dialog, so that the banner is in the picture.
constexpr int kOverlaySortOrder = 100;
constexpr Box kBanner{{0, -255}, {640, 80}};
constexpr Box kNote{{0, 230}, {960, 64}};
constexpr Vec2 kShareButtonSize{72, 72};

void addBanner(GameObject& canvas) {
    GameObject& banner = makeImage(canvas, "share_banner", "button_pill", kBanner);
    makeLabel(banner, "share_banner_text", "Quiverpop: can you beat my score?", {{0, 4}, {600, 60}},
              theme::kBodySize, theme::kInk);
}

}  // namespace

NativeShareScript& buildShareOverlay(Scene& scene) {
    GameObject& canvas = makeCanvas(scene, "CanvasShareObj", kOverlaySortOrder, true);
    // Takes every press while shown, so the screen under the picture stays as it was taken.
    makeVeil(canvas, "share_blocker", kFullScreen, theme::kInvisible);
    addBanner(canvas);
    GameObject& note = makeImage(canvas, "share_note", "button_pill", kNote);
    // The text box is the pill less 40 by 10 pixels, here 920 by 54, which keeps the text off the
    // rounded ends.
    makeLabel(note, "share_note_text", "", {{0, 3}, kNote.size - Vec2{40, 10}}, theme::kSmallSize,
              theme::kInk);
    // Hidden on its own as well as with the canvas, so showing the canvas for the picture does not
    // bring the note up.
    note.setActive(false);
    canvas.setActive(false);

    // An object of its own rather than a child of the canvas, because hiding the canvas would make
    // the behaviour inactive too.
    auto& share = scene.create(kShareHolder).addComponent<NativeShareScript>();
    share.CanvasShareObj = canvas;
    share.shareNote = note;
    return share;
}

GameObject* addShareButton(GameObject& panel, Vec2 at) {
    GameObject* holder = panel.scene().find(kShareHolder);
    // Both the object and its behaviour are required, since the click below is bound to a method
    // by name.
    if (!holder || !holder->getComponent<NativeShareScript>()) {
        log::error("no share button on {}: build the share overlay (\"{}\") first", panel.name(),
                   kShareHolder);
        return nullptr;
    }
    GameObject& button =
        makeIconButton(panel, kShareButton, "button_round", "icon_share", {at, kShareButtonSize});
    onClick(button, *holder, "ShareBtnPress");
    return &button;
}

}  // namespace qp::scene
