/*
 * Builds the tweens that the decorative effects share, so that each effect only supplies its sizes
 * and times. Bobs and pulses loop inside the tween service after one call. A squash runs once and
 * then calls a method by name, which leaves the effect to decide what follows.
 */
#include "effects/decoration_tweens.hpp"

#include <utility>

#include "platform/behaviour.hpp"
#include "platform/easing.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/transform.hpp"
#include "platform/tween_service.hpp"

namespace qp {
namespace {

constexpr float kBobSeconds = 0.5f;
constexpr float kPulseSeconds = 0.5f;

}  // namespace

void startArrowBob(Behaviour& effect, Vec2 shift, float depth) {
    // The far end is fixed from the position at this moment, so the object must already stand in
    // its place. From (3, 1), a shift of (0.2, 0) and a depth of 0 give (3.2, 1, 0).
    const Vec3 here = effect.transform().position();
    effect.engine().tweens().start(effect.gameObject(),
                                   {.kind = TweenKind::Move,
                                    .to = {here.x + shift.x, here.y + shift.y, depth},
                                    .time = kBobSeconds,
                                    .ease = Ease::EaseOutSine,
                                    .loop = LoopType::PingPong});
}

// The target is an absolute scale, not a factor on the present one. The 0 for z is not applied,
// because the axes are limited to x and y.
void startElasticPulse(Behaviour& effect, Vec2 scale) {
    effect.engine().tweens().start(effect.gameObject(), {.kind = TweenKind::Scale,
                                                         .to = {scale.x, scale.y, 0},
                                                         .axes = Axes::XY,
                                                         .time = kPulseSeconds,
                                                         .ease = Ease::EaseOutElastic,
                                                         .loop = LoopType::PingPong});
}

// The object needs a behaviour whose call table holds `next`, or the chain ends with this squash.
void startSquash(Behaviour& effect, Vec2 scale, float seconds, std::string next) {
    effect.engine().tweens().start(effect.gameObject(), {.kind = TweenKind::Scale,
                                                         .to = {scale.x, scale.y, 0},
                                                         .axes = Axes::XY,
                                                         .time = seconds,
                                                         .ease = Ease::Linear,
                                                         .onComplete = std::move(next)});
}

// Euler angles apply z first, so a turn about the object's own z axis is a change of its z
// angle alone; writing the angle keeps the value the scene meant instead of a wrapped one.
void turnAboutOwnZ(Transform& transform, float degrees) {
    Vec3 angles = transform.localEulerAngles();
    // An angle of 358 turned by 5 is written as 363, not 3.
    angles.z += degrees;
    transform.setLocalEulerAngles(angles);
}

}  // namespace qp
