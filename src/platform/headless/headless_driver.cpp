/*
 * Advances the engine in equal ticks, by count or until its clock reaches a target.
 */
#include "platform/headless/headless_driver.hpp"

namespace qp {

void HeadlessDriver::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_.tick(frame_);
}

void HeadlessDriver::runFor(double seconds) {
    // The 1e-9 of slack keeps a clock that rounding left just short of the target from costing one
    // more frame.
    const double end = engine_.clock().realTime + seconds - 1e-9;
    while (engine_.clock().realTime < end) engine_.tick(frame_);
}

}  // namespace qp
