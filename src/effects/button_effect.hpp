#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Rocks a button for ever: tipped 5 degrees from where it stood, it swings to a z angle of -5
// and back, so an upright button rocks between +5 and -5.
class ButtonEffect : public Cloneable<ButtonEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
