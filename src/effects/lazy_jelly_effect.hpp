#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// A lazier, irregular jelly wobble: a slow first widening, then tall and wide squashes of
// random lengths for ever, each started by the one before it landing, through a call by name.
// Formerly `jelly_effect2`.
class LazyJellyEffect : public Cloneable<LazyJellyEffect, Behaviour> {
  public:
    void start() override;
    // A wide squash of 0.6 to 1 s, followed by the tall one; called by name as "bht".
    void squashWide();
    // A tall squash of 0.1 to 0.5 s, followed by the wide one; called by name as "bht2".
    void squashTall();
    const CallTable& callTable() const override;
};

}  // namespace qp
