/*
 * Answers questions about a single finger, such as whether it hits a collider, where it is and how
 * far it moved, and adds small helpers for ads, overlaps and aspect ratios. The hit tests share
 * hitTest, which checks finger count and phase before worldPoint places the touch through the main
 * camera and a collider test decides. Several answers also stay in static fields shared by all
 * callers, so a later query overwrites an earlier one.
 */
#include "input/utility.hpp"

#include <cmath>

#include "platform/ads.hpp"
#include "platform/camera.hpp"
#include "platform/collider.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/physics_queries.hpp"
#include "platform/scene.hpp"

namespace qp {

namespace {

// Exact arithmetic always finds a ratio by 200 (within 0.005 of a whole number); the margin
// covers single-precision rounding, and the bound keeps absurd sizes from searching forever.
constexpr int kLargestAspectDenominator = 1000;

// Halves go to the even neighbour, as the default rounding mode does.
float roundToEven(float value) {
    return std::nearbyint(value);
}
// 1.7778 goes through 177.78 to 178 and comes back as 1.78.
float roundToHundredths(float value) {
    return roundToEven(value * 100.0f) / 100.0f;
}

std::optional<Vec2> worldPoint(Engine& engine, Vec2 screen) {
    const Camera* camera = Camera::main(engine.scene());
    if (!camera) {
        log::warn("touch at ({}, {}) not placed in the world: the scene has no main camera",
                  screen.x, screen.y);
        return std::nullopt;
    }
    return camera->screenToWorld({screen.x, screen.y, 0}).xy();
}

// Every hit test: one finger in the phase asked for, then the collider test at its world point.
template <class Test>
bool hitTest(const Collider& collider, TouchPhase phase, Test test) {
    // Cleared before the early returns, so a wrong finger count, a wrong phase or a missing camera
    // leaves false and not the previous answer.
    Utility::status = false;
    Engine& engine = collider.engine();
    const Input& input = engine.input();
    if (input.touchCount() != 1) return false;
    const Touch touch = input.touch(0);
    if (touch.phase != phase) return false;
    if (const std::optional<Vec2> point = worldPoint(engine, touch.position))
        Utility::status = test(engine, *point);
    return Utility::status;
}

// Compares addresses: if the physics query reports another collider at the point, the answer is
// false even though this one may cover it too.
bool firstUnder(const Collider& collider, Engine& engine, Vec2 point, int layerMask) {
    return overlapPoint(engine.physics(), point, layerMask) == &collider;
}

std::optional<Touch> singleTouch(Engine& engine) {
    const Input& input = engine.input();
    if (input.touchCount() != 1) return std::nullopt;
    return input.touch(0);
}

}  // namespace

void Utility::ShowAds(Scene& scene) {
    GameObject* holder = scene.find("AdMob");
    // A missing object and an object without the component end in the same warning.
    AdsComponent* ads = holder ? holder->getComponent<AdsComponent>() : nullptr;
    if (!ads) {
        log::warn("no ads component on \"AdMob\": no interstitial asked for");
        return;
    }
    ads->showInterstitial();
}

bool Utility::isClicked_2D(const Collider& collider2D) {
    return isClicked_2Dlayer(collider2D, kAllLayers);
}

bool Utility::isClicked_2Dlayer(const Collider& collider2D, int layer) {
    return hitTest(collider2D, TouchPhase::Began, [&](Engine& engine, Vec2 point) {
        return firstUnder(collider2D, engine, point, layer);
    });
}

bool Utility::isClicked_2D(const Collider& collider2D, bool /*self*/) {
    return hitTest(collider2D, TouchPhase::Began,
                   [&](Engine&, Vec2 point) { return overlapsPoint(collider2D, point); });
}

bool Utility::isClickedUp_2D(const Collider& collider2D) {
    return hitTest(collider2D, TouchPhase::Ended, [&](Engine& engine, Vec2 point) {
        return firstUnder(collider2D, engine, point, kAllLayers);
    });
}

bool Utility::isTouched(Engine& engine) {
    return engine.input().touchCount() == 1;
}

bool Utility::isTouchedDown(Engine& engine) {
    const std::optional<Touch> touch = singleTouch(engine);
    return touch && touch->phase == TouchPhase::Began;
}

Vec2 Utility::getPositionVector2(Engine& engine) {
    // The stored position changes only when both the finger and its world point are found, so
    // without a main camera the previous answer is returned as well.
    if (const std::optional<Touch> touch = singleTouch(engine))
        if (const std::optional<Vec2> world = worldPoint(engine, touch->position))
            lastFingerPosition = *world;
    return lastFingerPosition;
}

Vec3 Utility::getPositionVector3(Engine& engine, int isDown) {
    const std::optional<Touch> touch = singleTouch(engine);
    if (!touch) return {};
    const bool wanted = isDown == 1 || (isDown == 0 && touch->phase == TouchPhase::Began);
    // A touch exactly at (0, 0) gives the same value as no answer.
    return wanted ? Vec3{touch->position.x, touch->position.y, 0} : Vec3{};
}

TouchPhase Utility::getTouched_Phase2D(Engine& engine, int touchedIndex) {
    const Input& input = engine.input();
    if (touchedIndex < 0 || touchedIndex >= input.touchCount()) {
        log::warn("phase of touch {} asked for with {} touches on the screen; read as Canceled",
                  touchedIndex, input.touchCount());
        touchPhase = TouchPhase::Canceled;
    } else {
        touchPhase = input.touch(touchedIndex).phase;
    }
    return touchPhase;
}

void Utility::resetTouchState() {
    status = false;
    touchPhase = TouchPhase::Began;
    lastFingerPosition = {};
    lastFingerDelta = {};
    previousFingerPosition = {};
    deltaFinger_.reset();
}

Vec2 Utility::getDeltaPositionVector2(Engine& engine) {
    // Reset first, so that each path without a measured move answers zero.
    lastFingerDelta = {};
    const std::optional<Touch> touch = singleTouch(engine);
    const std::optional<Vec2> world = touch ? worldPoint(engine, touch->position) : std::nullopt;
    if (!world) {
        // Forgetting the finger makes its next sighting a fresh start; otherwise the gap would be
        // reported as one large jump.
        deltaFinger_.reset();
        return lastFingerDelta;
    }
    // A finger new to this helper has no earlier place to have moved from.
    if (touch->phase != TouchPhase::Began && deltaFinger_ == touch->fingerId)
        lastFingerDelta = *world - previousFingerPosition;
    // Stored after the difference is taken, so the next call measures from here: world x of 2, 2.5
    // and 2.25 on successive calls gives 0.5 and then -0.25.
    deltaFinger_ = touch->fingerId;
    previousFingerPosition = *world;
    return lastFingerDelta;
}

Collider* Utility::getCollider2DFromOverlapArea(const Collider& pCollider2D, int layerToDetect) {
    // The bounds give only the half-size: a centre of (3, 1) with extents (0.5, 0.25) asks for the
    // box from (2.5, 0.75) to (3.5, 1.25).
    const Vec2 centre = pCollider2D.transform().position().xy();
    const Vec2 extents = pCollider2D.bounds().extents.xy();
    return overlapArea(pCollider2D.engine().physics(), centre - extents, centre + extents,
                       layerToDetect);
}

Vec2 Utility::GetAspectRatio(int x, int y) {
    if (y < 1 || x < 0) {
        log::warn(
            "aspect ratio of {} x {} asked for: it needs a width of 0 or more and a "
            "height of 1 or more",
            x, y);
        return {};
    }
    const float ratio = static_cast<float>(x) / static_cast<float>(y);
    // Counting up makes the first match the one with the smallest height. For 1920 x 1080 the
    // ratio is about 1.7778: times 8 it is 14.22 against 14, times 9 it is 16.00 against 16, so
    // the answer is (16, 9).
    for (int m = 1; m <= kLargestAspectDenominator; ++m) {
        const float scaled = ratio * static_cast<float>(m);
        const float hundredths = roundToHundredths(scaled);
        // Equality at two decimals accepts near misses too: 1001 x 1000 gives 1.001, which rounds
        // to 1.00 and is answered with (1, 1).
        if (hundredths == roundToEven(scaled)) return {hundredths, static_cast<float>(m)};
    }
    log::warn("no whole-number aspect ratio for {} x {} within {}; given against 1", x, y,
              kLargestAspectDenominator);
    return {roundToHundredths(ratio), 1};
}

}  // namespace qp
