/*
 * Runs a round from its start to its end and handles the choice made after it. startGamePlay
 * resets the shared flags and the time bar, then finishRoundStart sets up the bow and starts the
 * timer a moment later. Game_Timer drains the bar and calls Game_End once it is empty; Game_End
 * stores the result, fills the end panel and clears the field through DestroyItems, and GameEnding
 * acts on the button pressed next. The mode and selected_time must be set before startGamePlay,
 * and gamepause_status is the flag that makes a running timer leave its loop.
 */
#include <cmath>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "flow/ui_manager.hpp"
#include "input/utility.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/line_renderer.hpp"
#include "platform/log.hpp"
#include "platform/routine_scheduler.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

constexpr Vec3 kCoinsPlace{176, -1.80004f, 0};
// Scale, not the active flag, is what shows and hides the frame around the reload bar.
constexpr Vec3 kReloadBarShown{0.64f, 0.64f, 0.64f};
constexpr Vec3 kHidden{0, 0, 0};
constexpr float kSecondStageDelay = 0.1f;

void setButtonOn(Scene& scene, const char* name, bool on) {
    GameObject* object = scene.find(name);
    if (auto* button = object ? object->getComponent<UiButton>() : nullptr)
        button->setInteractable(on);
}

// An unset mode equals neither name, so it gives false and finishRoundStart leaves the timer off.
bool isRoundMode(const std::optional<std::string>& mode) {
    return mode == names::kCandyMode || mode == names::kTimeMode;
}

// What a recording needs to find its way back to this round: the level as on its button, or
// the challenge's seconds.
RoundStart roundStartOf(const UI_ManagerFields& round) {
    if (round.mode_name == names::kTimeMode)
        return {"time", static_cast<int>(std::lround(round.selected_time))};
    // mode_level counts from 0 and the buttons from 1: the level on button 7 is held as 6 and
    // recorded as 7.
    return {"candy", round.mode_level + 1};
}

}  // namespace

void UI_Manager::setRoundButtons(bool on) {
    Scene& scene = gameObject().scene();
    setButtonOn(scene, "pausebtn", on);
    setButtonOn(scene, "settingbtn", on);
}

void UI_Manager::startGamePlay() {
    // First: every number the round draws from here on comes from the round's own seed.
    engine().beginRound(roundStartOf(*this));
    // Game_End returns at once while this is true, so a new round must clear it before it can be
    // ended.
    ending_status = false;
    total_time = 1;
    if (timebar) timebar->setFillAmount(1);
    if (bow_ArrowReady_timebar) bow_ArrowReady_timebar->setFillAmount(0);
    // total_time is 1 here, so this is the share of the bar lost at each one-second step: a
    // 40-second round loses 0.025 a step.
    calculated_time = total_time / selected_time;
    showCanvas(game_playCanvas, true);
    if (gamePlay_MainObjects) gamePlay_MainObjects->setActive(true);
    // With the world shown, so that the camera it holds is found and brought home.
    stopRound();
    resetRoundState();
    setRoundButtons(true);
    if (GameObject* coins = gameObject().scene().find("Coins"))
        coins->transform().setLocalPosition(kCoinsPlace);
    // DestroyItems leaves this true. It has to be false before finishRoundStart, or Game_Timer
    // would leave its loop without taking a step.
    gamepause_status = false;
    if (auto* spawner = gameObject().getComponent<BubbleSpawner>()) {
        spawner->setEnabled(true);
        spawner->startRound();
        spawner->BubbleSetting_Initializer();
    }
    if (auto* bow = gameObject().getComponent<ArrowController>()) {
        bow->setEnabled(true);
        bow->startRound();
    }
    // "II" is the call table's name for finishRoundStart. It is scheduled after stopRound, which
    // cancels pending invokes and would drop it.
    invoke("II", kSecondStageDelay);
}

void UI_Manager::finishRoundStart() {
    if (auto* bow = gameObject().getComponent<ArrowController>()) bow->BowInitializer(true);
    if (isRoundMode(mode_name)) startRoundTimer();
}

// A round has one timer: a quick pause and resume, or a quick retry, would otherwise leave two
// routines draining the bar.
void UI_Manager::startRoundTimer() {
    stopRoutine(timerRoutine_);
    // The bar itself holds the time left, so after a pause a new routine with the same step
    // carries on from where the old one stopped.
    timerRoutine_ = startRoutine(Game_Timer(calculated_time));
}

// Takes one step, then waits a second, and tests the pause flag only between waits. A pause
// therefore ends the routine instead of suspending it, and resuming needs startRoundTimer.
Routine UI_Manager::Game_Timer(float step) {
    while (timebar && timebar->fillAmount() > 0 && !gamepause_status) {
        total_time -= step;
        timebar->setFillAmount(timebar->fillAmount() - step);
        co_await waitSeconds(1);
    }
    // A round paused after its last step ends when the player resumes it, not behind the
    // pause panel or the store.
    if (timebar && timebar->fillAmount() == 0 && !gamepause_status) Game_End();
}

void UI_Manager::Set_StringPower(float string_power) {
    if (!timebar || timebar->fillAmount() <= 0) return;
    // The reload steps by 1 / string_power: zero would make the step infinite, and a negative
    // value would lower the bar so that it never filled.
    if (string_power <= 0) {
        log::error("a bow's string power must be above 0 (got {}); no arrow is readied",
                   string_power);
        return;
    }
    // Two reloads at once would both fill the same bar, and each could ready an arrow.
    stopRoutine(reloadRoutine_);
    reloadRoutine_ = startRoutine(Bow_ArrowReady_time(string_power));
}

// Fills the reload bar in steps of 1 / p, waiting 1 / p seconds after each, then asks the bow for
// an arrow. With p = 4 that is four steps of 0.25, each followed by a wait of 0.25 seconds.
Routine UI_Manager::Bow_ArrowReady_time(float p) {
    GameObject* frame =
        bow_ArrowReady_timebar ? bow_ArrowReady_timebar->gameObject().parent() : nullptr;
    if (frame) frame->transform().setLocalScale(kReloadBarShown);
    while (bow_ArrowReady_timebar && bow_ArrowReady_timebar->fillAmount() < 1) {
        bow_ArrowReady_timebar->setFillAmount(bow_ArrowReady_timebar->fillAmount() + 1 / p);
        co_await waitSeconds(1 / p);
    }
    if (frame) frame->transform().setLocalScale(kHidden);
    // The next reload starts from whatever the bar holds, and a bar left full would skip its loop
    // altogether.
    if (bow_ArrowReady_timebar) bow_ArrowReady_timebar->setFillAmount(0);
    // The round's time can run out during the waits above, so the time bar is tested again before
    // an arrow is made.
    if (timebar && timebar->fillAmount() > 0) {
        if (auto* bow = gameObject().getComponent<ArrowController>())
            bow->createArrow(true, gameObject().scene().find("gamePlay_MainObjects"));
    }
}

// Three stars need every candy; two and one need two thirds and one third, rounded up. For a total
// of 10 the limits are 7 and 4, so 7 to 9 give two stars, 4 to 6 give one, and 3 or fewer give
// none.
int UI_Manager::starsFor(int picked, int total) const {
    const auto p = static_cast<float>(picked);
    const auto t = static_cast<float>(total);
    if (picked == total) return 3;
    if (p >= std::ceil(2 * t / 3)) return 2;
    if (p >= std::ceil(t / 3)) return 1;
    return 0;
}

// The timer and the last candy can both end a round in the same second; the round ends once.
void UI_Manager::Game_End() {
    if (ending_status) return;
    Utility::ShowAds(gameObject().scene());
    // The stars below are worked out from totalcandy_count, which keeps the level's full total, so
    // zeroing this does not affect them.
    candy_count = 0;
    if (mode_name == names::kCandyMode) {
        hideTargetSlots();
        if (Challenge_EndPanel) Challenge_EndPanel->setActive(true);
        PrefsManager::SetStars(*mode_name, mode_level, starsFor(candyPick_count, totalcandy_count));
        // The panel shows the stars read back from the store, not the value starsFor has just
        // returned.
        showStars(static_cast<int>(PrefsManager::GetMode_LevelPlayed_Key(
            *mode_name, mode_level, PrefsManager::Star_Unit_Key)));
    }
    if (mode_name == names::kTimeMode) settleChallenge();
    ending_status = true;
    DestroyItems();
    // Comes after the stars or the challenge result have been written, so that the checkpoint
    // follows them.
    engine().settings().checkpoint();
    engine().endRound();
}

void UI_Manager::showStars(int stars) {
    if (!Challenge_EndPanel) return;
    // The star image sits two levels down, as the first child of the panel child's first child; a
    // gap anywhere on the way gives null and the sprite is left alone.
    auto starImage = [&](int child) -> UiImage* {
        GameObject* holder = Challenge_EndPanel->child(child);
        GameObject* first = holder ? holder->child(0) : nullptr;
        GameObject* image = first ? first->child(0) : nullptr;
        return image ? image->getComponent<UiImage>() : nullptr;
    };
    // Child 0 of the end panel is for one star or more, child 2 for none. settleChallenge uses
    // children 3 and 4 of the same panel.
    const int shown = stars >= 1 ? 1 : 2;
    if (GameObject* won = stars >= 1 ? Challenge_EndPanel->child(0) : nullptr) {
        won->setActive(true);
        // Only a level with every candy collected is complete; fewer stars mean the time ran out.
        GameObject* heading = won->findChild("heading");
        if (auto* text = heading ? heading->getComponent<UiText>() : nullptr)
            text->setText(stars >= 3 ? "Level complete!" : "Time's up!");
    }
    if (GameObject* child = Challenge_EndPanel->child(shown)) child->setActive(true);
    if (UiImage* image = starImage(shown))
        image->setSprite(stars >= 1 ? "Filling_StarBar" + std::to_string(stars) : "unfill starts");
}

void UI_Manager::settleChallenge() {
    if (Challenge_EndPanel) Challenge_EndPanel->setActive(true);
    const std::string challenge = mode_timer.value_or("");
    const float target = PrefsManager::GetChallengeRecord(challenge, PrefsManager::Target_Unit_Key);
    // The score must pass the target, not just reach it: with a target of 50, a score of 50 shows
    // child 4 and 51 shows child 3.
    const bool beaten = static_cast<float>(score) > target;
    if (beaten) PrefsManager::Set_Unit_Key(challenge);
    if (GameObject* child =
            Challenge_EndPanel ? Challenge_EndPanel->child(beaten ? 3 : 4) : nullptr)
        child->setActive(true);
}

void UI_Manager::hideTargetSlots() {
    // The candy list says how many slots are in use, so this has to run before the list is
    // cleared.
    const std::size_t used = GameManager::Instance().CandyName.size();
    for (std::size_t i = 0; Specific_Target && i < used; ++i)
        if (GameObject* slot = Specific_Target->child(static_cast<int>(i)))
            slot->transform().setLocalScale(kHidden);
}

void UI_Manager::DestroyItems() {
    // Stays true until the next startGamePlay, so roundInPlay is false and a loss of focus opens
    // no pause panel over a finished round.
    gamepause_status = true;
    stopRound();
    setRoundButtons(false);
    if (GameObject* bubbles = gameObject().scene().find(names::kBubbleParent))
        for (int i = 0; i < bubbles->childCount(); ++i)
            gameObject().scene().destroy(*bubbles->child(i));
    hideBowInUse();
    ArrowController::arrowSettled = false;
    // resetRoundState puts this back to false when the next round starts.
    ArrowController::arrowShot = true;
    ArrowController::arrowPrepared = false;
    BubbleSpawner::bubbleinstantiate_check = false;
    if (auto* spawner = gameObject().getComponent<BubbleSpawner>()) spawner->StopSpawning();
    if (auto* bow = gameObject().getComponent<ArrowController>()) bow->setEnabled(false);
    // Drops, power-ups and sword copies would otherwise outlive the round they came from.
    if (auto* popper = gameObject().getComponent<TargetPopper>()) popper->ClearRoundItems();
}

// The bow the controller equipped is the bow in use; asking it avoids reading the item name
// again, which may name no bow at all.
void UI_Manager::hideBowInUse() {
    auto* controller = gameObject().getComponent<ArrowController>();
    GameObject* bow = controller ? controller->bow.get() : nullptr;
    if (!bow) return;
    // The bow is hidden by its alpha while its object stays in place; its string is drawn by a
    // separate line renderer, which has to be switched off as well.
    if (auto* sprite = bow->getComponent<SpriteRenderer>()) sprite->setColor({1, 1, 1, 0});
    if (GameObject* string = bow->child(0))
        if (auto* line = string->getComponent<LineRenderer>()) line->setEnabled(false);
    if (bow->childCount() > 1) gameObject().scene().destroy(*bow->child(1));
}

void UI_Manager::leaveRound(const Ref<GameObject>& nextScreen) {
    showCanvas(game_playCanvas, false);
    if (gamePlay_MainObjects) gamePlay_MainObjects->setActive(false);
    showCanvas(nextScreen, true);
}

// Answers the buttons of both the pause panel and the end panel, told apart by the pressed
// control's name. Whatever the name, the end panel and its children are hidden at the end.
void UI_Manager::GameEnding() {
    score = 0;
    no_coins = 0;
    GameObject* c = controlJustPressed();
    const std::string name = c ? c->name() : "";
    GameManager& gm = GameManager::Instance();
    const bool candy = mode_name == names::kCandyMode;
    auto clearLists = [&] {
        gm.CandyName.clear();
        gm.CandyCount.clear();
    };
    if (name == "homebtn") {
        DestroyItems();
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        leaveRound(game_mainMenuCanvas);
        if (candy) {
            // hideTargetSlots counts the slots by the candy list, so it goes before clearLists.
            hideTargetSlots();
            clearLists();
        }
    } else if (name == "retryscenebtn" || name == "forwardbtn") {
        DestroyItems();
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        if (candy) {
            // TargetBased_Initializer appends to these lists; without the clearing, a retry would
            // list every candy twice and double the total.
            clearLists();
            TargetBased_Initializer();
        }
        startGamePlay();
    } else if (name == "selectionscenebtn") {
        DestroyItems();
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        clearLists();
        // An empty reference shows no canvas here, because Open_LevelSelection_UI shows the level
        // screen itself.
        leaveRound({});
        Open_LevelSelection_UI();
    } else if (name == "currentsceneplaybtn") {
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        // Cleared before the timer starts, since Game_Timer tests it before its first step.
        gamepause_status = false;
        startRoundTimer();
        if (auto* spawner = gameObject().getComponent<BubbleSpawner>())
            spawner->BubbleSetting_Initializer();
    }
    if (!Challenge_EndPanel) return;
    for (int i = 0; i < Challenge_EndPanel->childCount(); ++i)
        Challenge_EndPanel->child(i)->setActive(false);
    Challenge_EndPanel->setActive(false);
}

}  // namespace qp
