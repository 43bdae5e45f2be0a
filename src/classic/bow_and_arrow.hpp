#pragma once

#include <optional>

#include "archery/bow_camera.hpp"
#include "archery/bow_draw.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "state/shared_state.hpp"

namespace qp {

class UiImage;
class UiText;
class ClassicBubbleSpawner;

// The classic round on the bow's object: its screens, the quiver of arrows shot at the ring
// target, the score and the stored high score.
class bowAndArrow : public Cloneable<bowAndArrow, Behaviour>,
                    public bowAndArrowFields,
                    public DrawnBowFields {
  public:
    enum class GameStates { menu = 0, instructions = 1, game = 2, over = 3, hiscore = 4 };

    static constexpr const char* kStringMaterial = "Materials/bowStringMaterial";
    // Arrows in the quiver when a round starts; one is nocked at once.
    static constexpr int kQuiver = 21;
    static constexpr float kArrowStartX = 0.7f;
    // The whole string lies behind the bow.
    static constexpr Vec3 kStringTop{-0.44f, 1.43f, bow_draw::kDrawnStringDepth};
    static constexpr Vec3 kStringRest{bow_draw::kStringRest.x, bow_draw::kStringRest.y,
                                      bow_draw::kDrawnStringDepth};
    static constexpr Vec3 kStringBottom{-0.44f, -1.32f, bow_draw::kDrawnStringDepth};
    // Over the bow, under the nocked arrow.
    static constexpr int kStringSortingOrder = 11;
    static constexpr float kMeterStep = 0.04f;
    static constexpr float kMissMeterStep = 0.045f;
    static constexpr float kTimeStep = 0.016f;
    // Where the target may jump to after a hit: x first, then y.
    static constexpr float kTargetMinX = -2.26f;
    static constexpr float kTargetMaxX = 6.74f;
    static constexpr float kTargetMinY = -2.96f;
    static constexpr float kTargetMaxY = 1.92f;

    // Scene data, with bowString and arrowTemplate.
    Ref<GameObject> gameManager;
    Ref<GameObject> risingText;
    Ref<GameObject> target;
    Ref<GameObject> startMarker;
    Ref<GameObject> menuCanvas;
    Ref<GameObject> instructionsCanvas;
    Ref<GameObject> highscoreCanvas;
    Ref<GameObject> gameCanvas;
    Ref<GameObject> gameOverCanvas;
    Ref<GameObject> CanvasExitDialog;
    Ref<GameObject> CanvasArcheryStore;
    Ref<GameObject> menutitle;
    Ref<UiText> arrowText;
    Ref<UiText> scoreText;
    Ref<UiText> coinText;
    Ref<UiText> endscoreText;
    Ref<UiText> actualHighscoreText;
    Ref<UiText> newHighscoreText;
    Ref<UiText> newHighText;
    // Filled by bullseyes, drained by other hits and misses; its scene object is "lolu".
    Ref<UiImage> accuracyMeter;
    Ref<UiImage> timebar;
    Ref<GameObject> bubble_spawner;
    // Holds the cargo of popped bubbles while it falls; its scene object is "Poped_Bubble".
    Ref<GameObject> poppedBubbles;
    Ref<GameObject> Port_PowerUp;
    Ref<GameObject> Port_Coin;
    Ref<GameObject> Instantiate_Bubbles;

    bool arrowShot = false;
    bool arrowPrepared = false;
    GameStates gameState = GameStates::menu;
    int arrows = kQuiver - 1;
    int score = 0;

    void awake() override;
    void start() override;
    void update() override;
    const CallTable& callTable() const override;

    // Screens.
    void startGame();
    void showInstructions();
    void hideInstructions();
    void checkHighScore();
    void showHighscore();
    void hideHighScore();
    void showMenu();
    void rateUs();

    // Called by the classic arrow.
    void setPoints(int points);
    void arrowUiChange();
    // Nocks the next arrow, or ends the round when the quiver is empty. `obj` ended the
    // previous arrow; it only names it in the log.
    void createArrow(bool hitTarget, GameObject* obj);

    void initScore();
    void showArrows();
    void prepareArrow();
    void shootArrow();
    void drawBowString();
    Routine Game_Timer();

    // Popping: hands out what a popped bubble carries (formerly `Poped_DroppedCandy`).
    void popBubble(GameObject* bubble);
    Routine start_PowerUp(Ref<GameObject> dropitem);
    Routine Stop_PowerUp(Ref<GameObject> dropitem, float delaytime);

    int storedHighScore() const;

  private:
    void playingFrame();
    void notePress();
    void endRound();
    void clearTarget();
    void clearField();
    void moveTarget();
    void nockArrow();
    void refreshLabel(Ref<UiText>& label, int value);
    void setCanvas(Ref<GameObject>& canvas, bool shown);
    void setFill(Ref<UiImage>& image, float change);
    void playClip(const char* clip);
    void dropCandy(GameObject& cargo);
    void sendCoins(GameObject& cargo);
    void catchPowerUp(GameObject& cargo);
    void weighBubbles(float mass, float drag, float angularDrag);
    void setSlowDownMark(float alpha);
    void liftSlowDown();
    bool slowDownAtWork() const;

    BowCamera camera_;
    RoutineHandle timer_;
    // Where the target stands before the first round; every round starts with it there.
    std::optional<Vec3> targetHome_;
    // A press draws only when it began on the world during a round: a tap on a control, or
    // the tap that started the round, never looses an arrow.
    bool pressInWorld_ = false;
    bool playingLastFrame_ = false;
};

}  // namespace qp
