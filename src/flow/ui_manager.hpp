#pragma once

#include <optional>
#include <string>

#include "archery/round_course.hpp"
#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "state/name_number_reader.hpp"
#include "state/shared_state.hpp"

namespace qp {

class UiImage;
class UiText;

// The flow controller on "gameManager": the screens, the round display and the course of a
// mode-based round. Its operations are spread over the ui_manager_*.cpp files by screen group.
class UI_Manager : public Cloneable<UI_Manager, Behaviour>,
                   public UI_ManagerFields,
                   public RoundCourse {
  public:
    enum class GameStates {
        game_store = 0,
        game_mainmenu = 1,
        game_play = 2,
        game_over = 3,
        game_exit = 4
    };

    // Scene data, set where the scene is built.
    Ref<GameObject> gamePlay_MainObjects;
    Ref<GameObject> Specific_Target;
    Ref<GameObject> TimeModes_Bundles;
    Ref<GameObject> Level_buttons;
    Ref<GameObject> GamePlay_PausePanel;
    Ref<GameObject> Challenge_EndPanel;
    Ref<GameObject> setting_btn;
    Ref<GameObject> CanvasLoadingScreen;
    Ref<GameObject> game_mainMenuCanvas;
    Ref<GameObject> game_ModeSelectionCanvas;
    Ref<GameObject> SpecificCandyBased_SubMode;
    Ref<GameObject> game_timeModeCanvas;
    Ref<GameObject> game_archeryStoreCanvas;
    Ref<GameObject> game_playCanvas;
    Ref<GameObject> game_overCanvas;
    Ref<GameObject> game_exitDialogCanvas;
    Ref<UiText> no_arrows_Text;
    Ref<UiText> score_Text;
    Ref<UiText> coin_Text;
    Ref<UiImage> Splash_LoadingBar;
    Ref<UiImage> timebar;
    Ref<UiImage> bow_ArrowReady_timebar;

    NameNumberReader numberReader;
    GameStates gameState = GameStates::game_mainmenu;
    int arrows_count = 0;
    float slideOffset = 0;
    bool checksetting_btn = false;

    void start() override;
    void update() override;
    const CallTable& callTable() const override;

    Routine Loading_Splash();
    void tap_MainMenu_UI();

    void setGameMode();
    void Open_LevelSelection_UI();
    void LevelSelection_UI();
    void select_Level();
    void TargetBased_Initializer();
    void setTimeMode();
    void BackScene(GameObject* obj);

    void startGamePlay();
    // The second stage of a round start, called by name as "II" a moment after the first:
    // equips the bow and starts the round timer.
    void finishRoundStart();
    Routine Game_Timer(float calculated_time);
    void Set_StringPower(float string_power);
    Routine Bow_ArrowReady_time(float string_power);

    void Game_End();
    void DestroyItems();

    void readyNextArrow(float stringPower) override { Set_StringPower(stringPower); }
    void allWantedCandiesPopped() override { Game_End(); }
    void GameEnding();

    void tap_setting_btn();
    void btn_on();
    void tap_uibtns(int num);
    // Pressed by name as "tap_PasuePanel_UI".
    void tap_PausePanel_UI(int num);
    void tap_openShop();
    void tap_closeShop();

    // The one way the game pauses when the window loses the focus or is minimised: a round
    // in play stops behind the pause panel and waits for the player to resume it.
    void pauseOnFocusLoss();

  private:
    GameObject* controlJustPressed() const;
    void seedFirstRun();
    void toggleSound(GameObject& control);
    // Mutes all sound or brings it back; the sound controls' pictures follow by themselves.
    void toggleMute();
    void refreshLevelButton(int k);
    void unlockLevelButton(GameObject& button);
    void startRoundTimer();
    void stopRound();
    void resetRoundState();
    void hideRoundPanels();
    void hideReloadBar();
    void pauseRound();
    bool roundInPlay() const;
    void refreshChallengeList();
    void setRoundButtons(bool on);
    void hideBowInUse();
    void hideTargetSlots();
    void emptyTargetSlots();
    void leaveRound(const Ref<GameObject>& nextScreen);
    void showStars(int stars);
    void settleChallenge();
    int starsFor(int picked, int total) const;

    RoutineHandle timerRoutine_;
    RoutineHandle reloadRoutine_;
};

// Shows a canvas object and hides another, the move every screen change makes.
void showCanvas(const Ref<GameObject>& canvas, bool shown);

}  // namespace qp
