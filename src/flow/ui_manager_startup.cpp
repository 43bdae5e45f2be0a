/*
 * Brings the game up to its main menu, answers the menu's buttons and keeps the on-screen numbers
 * current. start resets the counters, runs the splash, seeds the stored defaults and listens for
 * focus changes. callTable ties the names used for calls to methods, including the second stage of
 * a round, and update copies score, coins and candy counts into their labels every frame, so other
 * code only has to change the values.
 */
#include <string>

#include "flow/ui_manager.hpp"
#include "input/store_links.hpp"
#include "platform/audio_source.hpp"
#include "platform/audio_system.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/player_options.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/game_manager.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

// Serves as both the fill per step and the wait in seconds: from an empty bar it takes 63 steps,
// about one second in all.
constexpr float kSplashStep = 0.016f;

void playClick(GameObject* control) {
    if (!control) return;
    if (auto* source = control->getComponent<AudioSource>()) source->play();
}

}  // namespace

// An empty reference is ignored, which lets leaveRound be called with no next screen.
void showCanvas(const Ref<GameObject>& canvas, bool shown) {
    if (canvas) canvas->setActive(shown);
}

// The keys are plain text and need not match the method: "II" runs finishRoundStart, and
// "tap_PasuePanel_UI" runs tap_PausePanel_UI. Changing a key means changing every caller that uses
// it. The table is built on the first call and shared by all instances.
const CallTable& UI_Manager::callTable() const {
    static const CallTable table = CallTable{}
                                       .add("tap_MainMenu_UI", &UI_Manager::tap_MainMenu_UI)
                                       .add("setGameMode", &UI_Manager::setGameMode)
                                       .add("LevelSelection_UI", &UI_Manager::LevelSelection_UI)
                                       .add("select_Level", &UI_Manager::select_Level)
                                       .add("setTimeMode", &UI_Manager::setTimeMode)
                                       .add("BackScene", &UI_Manager::BackScene)
                                       .add("II", &UI_Manager::finishRoundStart)
                                       .add("GameEnding", &UI_Manager::GameEnding)
                                       .add("tap_setting_btn", &UI_Manager::tap_setting_btn)
                                       .add("tap_uibtns", &UI_Manager::tap_uibtns)
                                       .add("tap_PasuePanel_UI", &UI_Manager::tap_PausePanel_UI)
                                       .add("tap_openShop", &UI_Manager::tap_openShop)
                                       .add("tap_closeShop", &UI_Manager::tap_closeShop);
    return table;
}

// Can be null when nothing is selected, so callers test the result before using it.
GameObject* UI_Manager::controlJustPressed() const {
    return engine().ui().eventSystem().currentSelectedGameObject();
}

void UI_Manager::start() {
    score = 0;
    no_coins = 0;
    if (timebar) timebar->setFillAmount(1);
    gameState = GameStates::game_mainmenu;
    gamepause_status = false;
    numberReader = NameNumberReader{};
    startRoutine(Loading_Splash());
    seedFirstRun();
    engine().device().onFocusChanged(*this, [this](bool focused) {
        // The option is read at each focus change, so a change to it applies without a restart.
        // pauseOnFocusLoss itself does nothing unless a round is in play.
        if (!focused && engine().options().get().pauseOnFocusLoss) pauseOnFocusLoss();
    });
}

void UI_Manager::seedFirstRun() {
    // The stored marker lets the first bow and arrow be given and selected just once; without it,
    // every start would overwrite the player's own selection.
    if (PrefsManager::GetTotalCount("InitializeValues") == 0) {
        PrefsManager::SetTotalCount(1, "InitializeValues");
        PrefsManager::SetLastSelectedItem_Key("store_bowbtn1", "bows");
        PrefsManager::SetLastSelectedItem_Key("store_arrowbtn1", "arrows");
        PrefsManager::SetPurchasedItemStatus("store_bowbtn1");
        PrefsManager::SetPurchasedItemStatus("store_arrowbtn1");
    }
    if (!TimeModes_Bundles) return;
    for (int i = 0; i < TimeModes_Bundles->childCount(); ++i) {
        const std::string& name = TimeModes_Bundles->child(i)->name();
        // Checked on every start, apart from the marker above, so a challenge added to the list
        // later is still set up, while one already under way is left alone.
        if (PrefsManager::GetChallengeRecord(name, PrefsManager::ChallengeState_Unit_Key) == 0)
            PrefsManager::Set_Unit_Key(name);
    }
}

// The menu appears only after the bar is full; with no bar the loop is skipped and the menu comes
// at once.
Routine UI_Manager::Loading_Splash() {
    while (Splash_LoadingBar && Splash_LoadingBar->fillAmount() < 1) {
        Splash_LoadingBar->setFillAmount(Splash_LoadingBar->fillAmount() + kSplashStep);
        co_await waitSeconds(kSplashStep);
    }
    showCanvas(CanvasLoadingScreen, false);
    showCanvas(game_mainMenuCanvas, true);
}

void UI_Manager::tap_MainMenu_UI() {
    GameObject* c = controlJustPressed();
    if (!c) return;
    playClick(c);
    const std::string& name = c->name();
    if (name == "play") {
        showCanvas(game_mainMenuCanvas, false);
        showCanvas(game_ModeSelectionCanvas, true);
    } else if (name == "bgsound" || name == "soundbtn") {
        toggleSound(*c);
    } else if (name == "morebtn") {
        StoreLinks::openMoreGames(engine());
    } else if (name == "ratebtn") {
        StoreLinks::openRatingPage(engine());
    }
}

void UI_Manager::toggleSound(GameObject& control) {
    toggleMute();
    // Reads Allsound after toggleMute has flipped it, so the image is transparent when the sound
    // is off and opaque when it is on.
    if (auto* image = control.getComponent<UiImage>())
        image->setColor({1, 1, 1, GameManager::Instance().Allsound ? 0.0f : 1.0f});
}

void UI_Manager::toggleMute() {
    GameManager& gm = GameManager::Instance();
    // True means silence, despite the name: the volume below becomes 0 when this is set.
    gm.Allsound = !gm.Allsound;
    engine().audio().setListenerVolume(gm.Allsound ? 0.0f : 1.0f);
}

void UI_Manager::update() {
    if (coin_Text) coin_Text->setText(std::to_string(no_coins));
    if (score_Text) score_Text->setText(std::to_string(score));
    if (!Specific_Target) return;
    const GameManager& gm = GameManager::Instance();
    // The counts are kept as text, so they go to the labels unchanged. Once the lists are cleared
    // the loop does nothing and the labels keep their last text.
    for (std::size_t i = 0; i < gm.CandyName.size() && i < gm.CandyCount.size(); ++i) {
        GameObject* slot = Specific_Target->child(static_cast<int>(i));
        GameObject* label = slot ? slot->child(0) : nullptr;
        if (auto* text = label ? label->getComponent<UiText>() : nullptr)
            text->setText(gm.CandyCount[i]);
    }
}

}  // namespace qp
