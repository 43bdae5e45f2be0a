#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Bobs a hint arrow 0.2 units up and back for ever, bringing its depth to -1.
class UpArrowEffect : public Cloneable<UpArrowEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
