/*
 * Handles presses on the settings menu, the pause panel and the store's way in and out. The two
 * numbered handlers read the same numbers differently: 3 pauses the round in tap_uibtns and
 * resumes it in tap_PausePanel_UI, while 2 toggles the mute in the first and leaves for the time
 * mode canvas in the second. Opening the store raises gamepause_status and resuming lowers it;
 * checksetting_btn tells whether the settings menu is open.
 */
#include "bubbles/bubble_spawner.hpp"
#include "flow/ui_manager.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_button.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"

namespace qp {

namespace {

constexpr float kSettingsStep = 63;
constexpr float kSlideTime = 0.01f;

void playSourceOf(GameObject* control) {
    if (auto* source = control ? control->getComponent<AudioSource>() : nullptr) source->play();
}

}  // namespace

void UI_Manager::tap_setting_btn() {
    playSourceOf(controlJustPressed());
    if (!setting_btn) return;
    const int c = setting_btn->childCount();
    for (int i = 0; i <= c - 2; ++i) {
        // The offset grows from child to child, so opening moves the first 63 down, the second 126
        // and the third 189, and closing moves them back by the same amounts. The last child is
        // left out and stays where it is.
        slideOffset += checksetting_btn ? -kSettingsStep : kSettingsStep;
        GameObject& child = *setting_btn->child(i);
        // Counted from where the child is now, so opening and closing cancel out only if the
        // previous slide has landed.
        const float y = child.transform().localPosition().y - slideOffset;
        engine().tweens().start(child, {.kind = TweenKind::Move,
                                        .to = {0, y, 0},
                                        .axes = Axes::Y,
                                        .local = true,
                                        .time = kSlideTime,
                                        .ease = Ease::Linear});
    }
    slideOffset = 0;
    // Comes last: btn_on flips checksetting_btn, which the loop above reads for its direction.
    btn_on();
}

void UI_Manager::btn_on() {
    const bool open = !checksetting_btn;
    const int c = setting_btn ? setting_btn->childCount() : 0;
    if (!open) checksetting_btn = false;
    // The last two children are left alone; with five, only 0 to 2 follow the menu's state.
    for (int i = 0; i <= c - 3; ++i)
        if (auto* button = setting_btn->child(i)->getComponent<UiButton>())
            button->setInteractable(open);
    if (open) checksetting_btn = true;
}

void UI_Manager::tap_uibtns(int num) {
    playSourceOf(controlJustPressed());
    if (num == 3) {
        pauseRound();
    } else if (num == 2) {
        // The settings menu's sound button: a control showing the sound's state that did
        // nothing when pressed would only mislead.
        toggleMute();
    } else if (num == 1) {
        DestroyItems();
        if (mode_name == names::kCandyMode) {
            hideTargetSlots();
            GameManager::Instance().CandyName.clear();
            GameManager::Instance().CandyCount.clear();
        }
        leaveRound(game_mainMenuCanvas);
        // Toggles the menu rather than closing it, so it relies on the menu being open when this
        // button is pressed.
        tap_setting_btn();
    }
}

void UI_Manager::tap_PausePanel_UI(int num) {
    if (num == 3) {
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        // Lowered before the timer and the bubbles start, so that what they run finds the round
        // unpaused.
        gamepause_status = false;
        startRoundTimer();
        if (auto* spawner = gameObject().getComponent<BubbleSpawner>())
            spawner->BubbleSetting_Initializer();
    } else if (num == 2) {
        if (mode_name == names::kCandyMode) {
            hideTargetSlots();
            GameManager::Instance().CandyName.clear();
            GameManager::Instance().CandyCount.clear();
        }
        DestroyItems();
        if (GamePlay_PausePanel) GamePlay_PausePanel->setActive(false);
        refreshChallengeList();
        leaveRound(game_timeModeCanvas);
    }
}

void UI_Manager::tap_openShop() {
    gamepause_status = true;
    leaveRound(game_archeryStoreCanvas);
    // The store lives in its own layer; it is reached by the name of its refresh.
    if (!game_archeryStoreCanvas) return;
    for (Behaviour* b : game_archeryStoreCanvas->getComponents<Behaviour>())
        if (b->callTable().has("Update_ArcheryShop")) b->callByName("Update_ArcheryShop");
}

// The round stays paused, and says so: without the pause panel a paused round looks hung.
void UI_Manager::tap_closeShop() {
    log::info("the store closed; the round stays paused until it is resumed");
    showCanvas(game_archeryStoreCanvas, false);
    showCanvas(game_playCanvas, true);
    if (gamePlay_MainObjects) gamePlay_MainObjects->setActive(true);
    // A round that is already ending is not paused again.
    if (!ending_status) pauseRound();
}

}  // namespace qp
