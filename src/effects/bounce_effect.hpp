#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Makes its object bounce in place, narrower and taller (0.94 by 1.11) and back, for ever.
// Formerly `FBE`.
class BounceEffect : public Cloneable<BounceEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
