/*
 * Spins an object through one long turn that the tween service starts over each time it ends.
 */
#include "effects/fast_rotate.hpp"

#include "platform/engine.hpp"
#include "platform/tween_service.hpp"

namespace qp {

void FastRotate::start() {
    // The pace comes from the time here, not from a speed: 15000 degrees in 10 s, counted from an
    // angle of 0.
    engine().tweens().start(gameObject(), {.kind = TweenKind::Rotate,
                                           .to = {0, 0, -15000},
                                           .axes = Axes::Z,
                                           .time = 10,
                                           .ease = Ease::Linear,
                                           .loop = LoopType::Restart});
}

}  // namespace qp
