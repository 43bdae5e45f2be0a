/*
 * Gives an object one very long turn, with no loop.
 */
#include "effects/rotation.hpp"

#include "effects/decoration_tweens.hpp"
#include "platform/engine.hpp"
#include "platform/tween_service.hpp"

namespace qp {

void Rotation::start() {
    // Tipping first makes 5 the starting angle of an upright object, which then has 15005 degrees
    // to go, about 750 s at 20 degrees a second.
    turnAboutOwnZ(transform(), 5);
    engine().tweens().start(gameObject(), {.kind = TweenKind::Rotate,
                                           .to = {0, 0, -15000},
                                           .axes = Axes::Z,
                                           .speed = 20,
                                           .ease = Ease::Linear});
}

}  // namespace qp
