/*
 * Spins an object at a steady pace in a repeating tween.
 */
#include "effects/loop_rotate.hpp"

#include "platform/engine.hpp"
#include "platform/tween_service.hpp"

namespace qp {

void LoopRotate::start() {
    // 1080 is three whole turns, so from an angle of 0 each restart falls on the angle just
    // reached and shows no jump. One pass takes 1080 / 45 = 24 s.
    engine().tweens().start(gameObject(), {.kind = TweenKind::Rotate,
                                           .to = {0, 0, -1080},
                                           .axes = Axes::Z,
                                           .speed = 45,
                                           .ease = Ease::Linear,
                                           .loop = LoopType::Restart});
}

}  // namespace qp
