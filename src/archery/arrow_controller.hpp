#pragma once

#include <string_view>
#include <vector>

#include "archery/bow_camera.hpp"
#include "archery/bow_draw.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "state/shared_state.hpp"

namespace qp {

class AudioSource;
class Input;

// The mode-based round's bow: equips the bow and arrow in use, nocks arrows, draws the string
// while the pointer is held and shoots on release. The keyboard and a controller play it too:
// they turn the bow to aim and hold to draw, the pull growing to a full draw over a second.
// A controller unplugged while the round runs pauses it.
class ArrowController : public Cloneable<ArrowController, Behaviour>,
                        public ArrowControllerFields,
                        public DrawnBowFields {
  public:
    // Where on the screen, in pixels, a held pointer draws the string; the rest of the screen
    // belongs to the round's buttons and bars.
    static constexpr float kDrawMinX = 0;
    static constexpr float kDrawMaxX = 890;
    static constexpr float kDrawMinY = 39;
    static constexpr float kDrawMaxY = 567;
    // At rest the string lies in the bow's plane.
    static constexpr Vec3 kStringRest{bow_draw::kStringRest.x, bow_draw::kStringRest.y, 0};
    static constexpr float kArrowStartX = 0.3f;
    // Where the first bow holds its arrow; every other bow holds it at kArrowStartX.
    static constexpr float kFirstBowArrowX = 0.6f;
    // The aim of the keyboard and the controller, in degrees of the bow's turn: 0 along x, up
    // positive.
    static constexpr float kStartAim = 20;
    static constexpr float kLowestAim = -60;
    static constexpr float kHighestAim = 85;
    static constexpr float kTurnSpeed = 60;  // degrees per second a key is held
    static constexpr float kFullDrawSeconds = 1;
    // The aim guide's dots stand this many physics steps apart along the path.
    static constexpr int kGuideStepsPerDot = 1;

    // Scene data: the bows and arrow templates in store order, and the parent of shot arrows.
    Ref<GameObject> Bows_Bundles;
    Ref<GameObject> Arrows_Bundles;
    Ref<GameObject> gameManager;
    // The aim guide: its children are the dots, shown along the drawn arrow's first flight while
    // the player has the guide on.
    Ref<GameObject> aimGuide;

    Ref<GameObject> bow;
    bool bowstring_LineRenderer = false;

    void start() override;
    void update() override;
    void onDisable() override;

    // Shows the bow in use and asks the flow controller to ready its first arrow.
    void BowInitializer(bool bowstring_status);
    // A new round aims and draws from scratch, whatever the round before was left doing.
    void startRound();
    // Hides every bow, takes away any nocked arrow, then equips the bow in use again.
    void BowSetter();
    // Nocks a copy of the arrow in use on the bow. Neither argument is used.
    void createArrow(bool hitTarget, GameObject* obj);
    void prepareArrow();
    void drawBowString();
    void shootArrow();
    // The round is over or left: arrows still in flight go with it, and the camera that
    // followed one comes home, so the next round starts with the bow in view.
    void takeBackArrows();

    // The bow or arrow template in use: the store item of that type names it by its number.
    // An item that names none of them gives the first, with a log line.
    GameObject* itemInUse(std::string_view itemType, const Ref<GameObject>& bundle) const;
    // What the reload bar is filled with before the next arrow.
    float stringPower() const;
    float keyAim() const { return keyAim_; }

  private:
    void notePress(const Input& input);
    bool drawingAllowed(const Input& input) const;
    void release();
    void restAfterPausedRelease();
    void playWithKeys(const Input& input);
    void turnAim(const Input& input);
    void pull(bow_draw::Pull toward);
    void pauseForLostPad();
    // The way a release now sends the arrow.
    Quat aim() const;
    void showAimGuide();
    void removeStaleArrows(GameObject& onBow);
    void play(Ref<AudioSource>& source, const char* objectName);

    BowCamera camera_;
    Ref<AudioSource> drawSound_;
    Ref<AudioSource> releaseSound_;
    Ref<AudioSource> swooshSound_;
    std::vector<Ref<GameObject>> shotArrows_;
    // Whether the press now held began in the world: one the round's controls did not take,
    // made while the round ran. Only such a press draws, so a tap on a button never looses an
    // arrow.
    bool pressInWorld_ = false;
    bool pausedLastFrame_ = false;
    float keyAim_ = kStartAim;
    float keyDrawSeconds_ = 0;
    bool keysDrawing_ = false;
};

}  // namespace qp
