#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Bobs a hint arrow 0.2 units to the left and back for ever, bringing its depth to 0.
class RightArrowEffect : public Cloneable<RightArrowEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
