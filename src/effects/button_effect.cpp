/*
 * Rocks a button with a single back-and-forth turn that the tween service repeats.
 */
#include "effects/button_effect.hpp"

#include "effects/decoration_tweens.hpp"
#include "platform/engine.hpp"
#include "platform/tween_service.hpp"

namespace qp {

void ButtonEffect::start() {
    // The tip must come before the tween, which swings between the angle it starts from and -5. An
    // upright button covers 10 degrees each way, about 0.22 s at 45 degrees a second.
    turnAboutOwnZ(transform(), 5);
    engine().tweens().start(gameObject(), {.kind = TweenKind::Rotate,
                                           .to = {0, 0, -5},
                                           .axes = Axes::Z,
                                           .speed = 45,
                                           .ease = Ease::Linear,
                                           .loop = LoopType::PingPong});
}

}  // namespace qp
