// What a round leaves behind when it ends or is left, what every round starts from, and the
// pause that comes from outside the game.
#include "archery/arrow_controller.hpp"
#include "flow/ui_manager.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_image.hpp"

namespace qp {

namespace {

constexpr Vec3 kHidden{0, 0, 0};

}  // namespace

// A round that is over or left must never step its timer, nock an arrow or start its second
// stage later: those would end it, or play it, behind whatever screen came next.
void UI_Manager::stopRound() {
    stopRoutine(timerRoutine_);
    stopRoutine(reloadRoutine_);
    cancelInvoke();
    hideReloadBar();
    if (auto* bow = gameObject().getComponent<ArrowController>()) bow->takeBackArrows();
}

void UI_Manager::hideReloadBar() {
    if (!bow_ArrowReady_timebar) return;
    bow_ArrowReady_timebar->setFillAmount(0);
    if (GameObject* frame = bow_ArrowReady_timebar->gameObject().parent())
        frame->transform().setLocalScale(kHidden);
}

// Every round starts as the first round of the run would: nothing carried over from the
// round before, however that one was left.
void UI_Manager::resetRoundState() {
    score = 0;
    no_coins = 0;
    ArrowController::arrowSettled = false;
    ArrowController::arrowShot = false;
    ArrowController::arrowPrepared = false;
    ArrowController::arrow_RotationController = false;
    hideRoundPanels();
}

void UI_Manager::hideRoundPanels() {
    if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
    if (!Challenge_EndPanel) return;
    for (int i = 0; i < Challenge_EndPanel->childCount(); ++i)
        Challenge_EndPanel->child(i)->setActive(false);
    Challenge_EndPanel->setActive(false);
}

void UI_Manager::pauseRound() {
    gamepause_status = true;
    if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(true);
}

bool UI_Manager::roundInPlay() const {
    return game_playCanvas && game_playCanvas->activeSelf() && !ending_status && !gamepause_status;
}

void UI_Manager::pauseOnFocusLoss() {
    if (roundInPlay()) pauseRound();
}

}  // namespace qp
