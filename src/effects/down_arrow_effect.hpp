#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Bobs a hint arrow 0.2 units down and back for ever, bringing its depth to -1.
class DownArrowEffect : public Cloneable<DownArrowEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
