#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// How fast a bow is readied between arrows: the reload bar fills in steps of 1 / string_power.
class BowStringPower : public Cloneable<BowStringPower, Behaviour> {
  public:
    float string_power = 1;
};

}  // namespace qp
