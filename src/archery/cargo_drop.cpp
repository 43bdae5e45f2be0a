/*
 * Moves and animates what a popped bubble lets out, through helpers that keep nothing between
 * calls. Drops are only shifted in depth, while roaming items and coin packages are handed to the
 * tween service, which moves them after the call has returned.
 */
#include "archery/cargo_drop.hpp"

#include "effects/fast_rotate.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/tween_service.hpp"

namespace qp::cargo_drop {

void bringForward(GameObject& cargo) {
    const Vec3 at = cargo.transform().position();
    cargo.transform().setPosition({at.x, at.y, kDropDepth});
}

void startAnimation(GameObject& object) {
    // An animator already running is left alone, and an object without one is passed over.
    if (auto* animator = object.getComponent<Animator>(); animator && !animator->enabled())
        animator->setEnabled(true);
}

namespace {

constexpr float kRoamMinX = -2;
constexpr float kRoamMaxX = 6;
constexpr float kRoamMinY = -3.25f;
constexpr float kRoamMaxY = 3;
constexpr float kRoamTime = 1;

}  // namespace

void roam(Engine& engine, GameObject& item) {
    Random& random = engine.random();
    const float x = random.range(kRoamMinX, kRoamMaxX);
    const float y = random.range(kRoamMinY, kRoamMaxY);
    // Only x and y are tweened, so the 0 given for z is not used and the item keeps its own depth.
    engine.tweens().start(item, {.kind = TweenKind::Move,
                                 .to = {x, y, 0},
                                 .axes = Axes::XY,
                                 .time = kRoamTime,
                                 .ease = Ease::Linear,
                                 .loop = LoopType::Restart});
}

void flyToCoinCounter(Engine& engine, GameObject& package) {
    package.addComponent<FastRotate>();
    // The tween and the delayed destroy share kCoinFlight, so the package lasts just as long as
    // its flight; change the time there, not in one of the two calls.
    engine.tweens().start(package, {.kind = TweenKind::Move,
                                    .to = kCoinCounter,
                                    .axes = Axes::XY,
                                    .time = kCoinFlight,
                                    .ease = Ease::Spring});
    package.scene().destroy(package, kCoinFlight);
}

}  // namespace qp::cargo_drop
