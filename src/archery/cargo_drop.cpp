#include "archery/cargo_drop.hpp"

#include "effects/fast_rotate.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/tween_service.hpp"

namespace qp::cargo_drop {

void bringForward(GameObject& cargo) {
    const Vec3 at = cargo.transform().position();
    cargo.transform().setPosition({at.x, at.y, kDropDepth});
}

void startAnimation(GameObject& object) {
    if (auto* animator = object.getComponent<Animator>(); animator && !animator->enabled())
        animator->setEnabled(true);
}

void flyToCoinCounter(Engine& engine, GameObject& package) {
    package.addComponent<FastRotate>();
    engine.tweens().start(package, {.kind = TweenKind::Move,
                                    .to = kCoinCounter,
                                    .axes = Axes::XY,
                                    .time = kCoinFlight,
                                    .ease = Ease::Spring});
    package.scene().destroy(package, kCoinFlight);
}

}  // namespace qp::cargo_drop
