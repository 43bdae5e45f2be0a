#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Spins its object steadily clockwise (towards decreasing z angles) at 45 degrees a second,
// three turns at a time, for ever.
class LoopRotate : public Cloneable<LoopRotate, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
