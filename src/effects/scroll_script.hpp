#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace qp {

// Moves its object at a constant velocity along the object's own axes, every frame.
class ScrollScript : public Cloneable<ScrollScript, Behaviour> {
  public:
    // Units a second per axis.
    Vec2 speed{3, 0};
    // Multiplies `speed` axis by axis; it is not normalised, so (-2, 0) goes twice as fast.
    Vec2 direction{-1, 0};

    void update() override;
};

}  // namespace qp
