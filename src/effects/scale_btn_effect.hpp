#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Makes a button breathe: its x and y scale swell to 1.1 and back, springily, for ever.
class ScaleBtnEffect : public Cloneable<ScaleBtnEffect, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
