#include "classic/bow_and_arrow.hpp"
#include "classic/classic_bubble_spawner.hpp"
#include "classic/rotate_arrow.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

const CallTable& bowAndArrow::callTable() const {
    static const CallTable table = CallTable{}
                                       .add("startGame", &bowAndArrow::startGame)
                                       .add("showInstructions", &bowAndArrow::showInstructions)
                                       .add("hideInstructions", &bowAndArrow::hideInstructions)
                                       .add("checkHighScore", &bowAndArrow::checkHighScore)
                                       .add("showHighscore", &bowAndArrow::showHighscore)
                                       .add("hideHighScore", &bowAndArrow::hideHighScore)
                                       .add("showMenu", &bowAndArrow::showMenu)
                                       .add("rateUs", &bowAndArrow::rateUs);
    return table;
}

void bowAndArrow::setCanvas(Ref<GameObject>& canvas, bool shown) {
    if (canvas) canvas->setActive(shown);
}

void bowAndArrow::refreshLabel(Ref<UiText>& label, int value) {
    if (label) label->setText(std::to_string(value));
}

// A new round starts with an empty target: the arrows stuck there are the last round's.
void bowAndArrow::clearTarget() {
    for (int i = 0; target && i < target->childCount(); ++i)
        if (target->child(i)->getComponent<rotateArrow>())
            gameObject().scene().destroy(*target->child(i));
}

namespace {

void destroyChildren(GameObject* parent) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        parent->scene().destroy(*parent->child(i));
}

}  // namespace

// A round starts as the first one did: no power-up of the last round still at work, none of
// its bubbles in the sky or its drops on their way to be counted, the target where it stood,
// and no draw of the last shot left to send the first arrow (a press that does not reach the
// field draws nothing new).
void bowAndArrow::clearField() {
    stopAllRoutines();
    if (slowDownAtWork()) liftSlowDown();
    destroyChildren(Port_PowerUp.get());
    destroyChildren(Port_Coin.get());
    destroyChildren(poppedBubbles.get());
    if (auto* spawner =
            bubble_spawner ? bubble_spawner->getComponent<ClassicBubbleSpawner>() : nullptr)
        spawner->clearSky();
    length = posX = posY = 0;
    stringPullout = stringRestPosition;
    arrowShot = arrowPrepared = pressInWorld_ = playingLastFrame_ = false;
    if (!target) return;
    if (!targetHome_) targetHome_ = target->transform().position();
    target->transform().setPosition(*targetHome_);
}

void bowAndArrow::startGame() {
    engine().beginRound({"classic", 0});
    clearField();
    clearTarget();
    score = 0;
    arrows = kQuiver;
    no_coins = 0;
    if (timebar) timebar->setFillAmount(1);
    setCanvas(CanvasExitDialog, false);
    setCanvas(menuCanvas, false);
    if (menutitle) menutitle->setActive(false);
    setCanvas(highscoreCanvas, false);
    setCanvas(instructionsCanvas, false);
    setCanvas(gameCanvas, true);
    gameState = GameStates::game;
    BubbleSpawnerFields::bubbleinstantiate_check = true;
    if (bubble_spawner) {
        bubble_spawner->setActive(true);
        if (auto* spawner = bubble_spawner->getComponent<ClassicBubbleSpawner>())
            spawner->startSpawning();
    } else {
        log::warn("the classic round has no bubble spawner; no bubbles rise");
    }
    refreshLabel(coinText, no_coins);
    refreshLabel(scoreText, score);
    // The bar drains from the round's start; a round started again gets a fresh drain rather
    // than a second one beside the first.
    stopRoutine(timer_);
    timer_ = startRoutine(Game_Timer());
    createArrow(true, startMarker.get());
}

void bowAndArrow::showInstructions() {
    setCanvas(menuCanvas, false);
    if (menutitle) menutitle->setActive(false);
    setCanvas(instructionsCanvas, true);
}

void bowAndArrow::hideInstructions() {
    setCanvas(menuCanvas, true);
    if (menutitle) menutitle->setActive(true);
    setCanvas(instructionsCanvas, false);
}

void bowAndArrow::checkHighScore() {
    setCanvas(gameOverCanvas, false);
    if (score > storedHighScore()) {
        showHighscore();
        return;
    }
    setCanvas(menuCanvas, true);
    setCanvas(gameOverCanvas, false);
    if (menutitle) menutitle->setActive(true);
}

void bowAndArrow::showHighscore() {
    const int best = storedHighScore();
    setCanvas(menuCanvas, false);
    setCanvas(highscoreCanvas, true);
    if (actualHighscoreText)
        actualHighscoreText->setText("Actual Hiscore: " + std::to_string(best) + " points");
    if (newHighscoreText)
        newHighscoreText->setText("Your Score: " + std::to_string(score) + " points");
    if (newHighText) newHighText->setEnabled(score > best);
}

void bowAndArrow::hideHighScore() {
    setCanvas(gameOverCanvas, false);
    setCanvas(menuCanvas, true);
    if (menutitle) menutitle->setActive(true);
    setCanvas(highscoreCanvas, false);
    if (score > storedHighScore()) PrefsManager::SetClassicHighScore(score);
}

void bowAndArrow::showMenu() {
    setCanvas(menuCanvas, true);
    if (menutitle) menutitle->setActive(true);
    gameState = GameStates::menu;
}

void bowAndArrow::rateUs() {
    log::info("the classic menu's rating control was pressed; there is no store page to open");
}

}  // namespace qp
