#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// A lazier, irregular jelly wobble: a slow first widening, then tall and wide squashes of
// random lengths for ever, each started by the one before it landing, through a call by name.
class jelly_effect2 : public Cloneable<jelly_effect2, Behaviour> {
  public:
    void start() override;
    // A wide squash of 0.6 to 1 s, followed by bht2.
    void bht();
    // A tall squash of 0.1 to 0.5 s, followed by bht.
    void bht2();
    const CallTable& callTable() const override;
};

}  // namespace qp
