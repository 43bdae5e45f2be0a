#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Bobs a hint arrow 0.2 units to the right and back for ever, bringing its depth to 0.
class LeftArrowEffect : public Cloneable<LeftArrowEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
