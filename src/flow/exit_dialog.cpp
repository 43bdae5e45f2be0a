/*
 * Shows, slides and hides the leave-game dialog, driven from two sides: update polls the back key
 * and calls open, while the buttons reach their handlers by name through callTable. Both open and
 * close go through the same helpers and keep GameManager's b_ExitDialogEnable in step. In both,
 * the canvas is switched before the panel slides, because slide looks at whether the panel can be
 * seen.
 */
#include "flow/exit_dialog.hpp"

#include "flow/ui_manager.hpp"
#include "input/store_links.hpp"
#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/player_options.hpp"
#include "platform/scene.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_button.hpp"
#include "state/game_manager.hpp"

namespace qp {

const CallTable& ExitDialog::callTable() const {
    static const CallTable table = CallTable{}
                                       .add("exitbtn", &ExitDialog::exitbtn)
                                       .add("BtnYes", &ExitDialog::BtnYes)
                                       .add("BtnNo", &ExitDialog::BtnNo)
                                       .add("BtnRate", &ExitDialog::BtnRate);
    return table;
}

void ExitDialog::start() {
    openedByBackKey = false;
}

// Held, not pressed: every frame the key stays down opens the dialog again, to the same end.
void ExitDialog::update() {
    if (engine().input().backHeld() && Main && Main->shown()) open();
}

void ExitDialog::open() {
    // Shown first: with the canvas still hidden, slide would put the panel at kOpenPlace at once
    // and nothing would be seen moving.
    showDialogCanvas(true);
    openedByBackKey = true;
    slide(kOpenPlace);
    setButtonsTakePresses(false);
    GameManager::Instance().b_ExitDialogEnable = true;
}

void ExitDialog::exitbtn() {
    slide(kOpenPlace);
    GameManager::Instance().b_ExitDialogEnable = true;
}

void ExitDialog::BtnYes() {
    engine().device().quit();
}

void ExitDialog::BtnNo() {
    openedByBackKey = false;
    close();
}

void ExitDialog::BtnRate() {
    StoreLinks::openRatingPage(engine());
    close();
}

void ExitDialog::close() {
    showDialogCanvas(false);
    GameManager::Instance().b_ExitDialogEnable = false;
    slide(kClosedPlace);
    setButtonsTakePresses(true);
}

// Tweens stand still on a hidden canvas, so a slide that cannot be seen goes straight to its
// end: otherwise the panel would wait at the open place and the next opening would not slide.
void ExitDialog::slide(Vec3 to) {
    if (!exitDialog) {
        log::warn("exit dialog: no panel to slide");
        return;
    }
    TweenService& tweens = engine().tweens();
    if (!exitDialog->activeInHierarchy() || engine().options().get().reducedMotion) {
        // A slide halfway through would otherwise go on moving the panel after it has been placed.
        tweens.stop(*exitDialog);
        exitDialog->transform().setLocalPosition(to);
        return;
    }
    // From kClosedPlace this takes x from -778 to 1, 779 units in 0.3 s; y is 62 at both ends, so
    // the motion is level.
    tweens.start(*exitDialog, {.kind = TweenKind::Move,
                               .to = to,
                               .local = true,
                               .time = kSlideSeconds,
                               .ease = Ease::EaseOutQuad});
}

void ExitDialog::showDialogCanvas(bool shown) {
    // Looked up on every call. If the object, its UI_Manager or the canvas is missing, the
    // caller's other steps still go ahead.
    GameObject* manager = gameObject().scene().find("gameManager");
    auto* flow = manager ? manager->getComponent<UI_Manager>() : nullptr;
    if (!flow || !flow->game_exitDialogCanvas) {
        log::warn("exit dialog: no flow controller on \"gameManager\" with the dialog's canvas");
        return;
    }
    showCanvas(flow->game_exitDialogCanvas, shown);
}

void ExitDialog::setButtonsTakePresses(bool take) {
    for (const Ref<GameObject>& object : All_Buttons)
        if (auto* button = object ? object->getComponent<UiButton>() : nullptr)
            button->setInteractable(take);
}

}  // namespace qp
