#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Drifts a cloud along x, and brings it back in at the left once it passes the right edge.
// The step is per frame, not per second, so clouds drift faster at higher frame rates.
class cloudMove : public Cloneable<cloudMove, Behaviour> {
  public:
    // World units along x each frame; negative drifts left and never wraps.
    float speed = 0;

    void update() override;
};

}  // namespace qp
