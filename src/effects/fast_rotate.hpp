#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Spins its object fast and clockwise for ever: about 1,500 degrees a second. Popped drops get
// it to show they were collected.
class FastRotate : public Cloneable<FastRotate, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
