#pragma once

#include <optional>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace qp {

class Collider;
class Engine;
class Scene;

// Stateless helpers the screens share, and touch queries against 2D colliders for behaviours
// that want them. The static fields keep the latest answers for code that reads them
// afterwards.
//
// The hit tests look at the finger itself, not at the pointer that follows it: the pointer
// stays with the first finger down, so after a two-finger touch it can point at a finger that
// has already gone.
class Utility {
  public:
    // The answer of the latest hit test.
    static inline bool status = false;
    // The phase read by the latest getTouched_Phase2D.
    static inline TouchPhase touchPhase = TouchPhase::Began;
    // The latest world position of a single finger found by getPositionVector2.
    static inline Vec2 lastFingerPosition{};
    // The latest answer of getDeltaPositionVector2.
    static inline Vec2 lastFingerDelta{};
    // Where the finger followed by getDeltaPositionVector2 was at its previous call.
    static inline Vec2 previousFingerPosition{};

    // Puts the latest answers and the followed finger back as they are when the app starts.
    static void resetTouchState();

    // Asks the ads component on "AdMob" for an interstitial; the flow goes on at once.
    static void ShowAds(Scene& scene);

    // With exactly one finger on the screen, just put down, whether the first collider under
    // it is this one.
    static bool isClicked_2D(const Collider& collider2D);
    // The same among the colliders on the layers of the mask only.
    static bool isClicked_2Dlayer(const Collider& collider2D, int layer);
    // Whether this collider itself covers the finger just put down, whatever lies over it.
    // The flag only picks this form.
    static bool isClicked_2D(const Collider& collider2D, bool self);
    // As isClicked_2D, on the frame the single finger is lifted (a cancelled touch is not).
    static bool isClickedUp_2D(const Collider& collider2D);

    static bool isTouched(Engine& engine);
    static bool isTouchedDown(Engine& engine);
    // The world position of the single finger; without exactly one, the last one found.
    static Vec2 getPositionVector2(Engine& engine);
    // The single finger's screen position in pixels: always for isDown 1, only on the frame
    // it touches down for isDown 0; (0, 0, 0) otherwise and for any other isDown.
    static Vec3 getPositionVector3(Engine& engine, int isDown);
    // An index out of range is logged and read as Canceled.
    static TouchPhase getTouched_Phase2D(Engine& engine, int touchedIndex);
    // How far the single finger moved in the world since the previous call that saw it;
    // (0, 0) on the frame it touches down and without exactly one finger.
    static Vec2 getDeltaPositionVector2(Engine& engine);
    // A collider on the given layers overlapping the box centred on this collider's object
    // with the half-size of its bounds; this collider itself may be the answer.
    static Collider* getCollider2DFromOverlapArea(const Collider& pCollider2D, int layerToDetect);
    // The smallest whole-number ratio for x : y, such as (16, 9) for 1920 x 1080. A height
    // below 1 or a negative width is logged and answered with (0, 0).
    static Vec2 GetAspectRatio(int x, int y);

  private:
    static inline std::optional<int> deltaFinger_;
};

}  // namespace qp
