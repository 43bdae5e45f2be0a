#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Wobbles its object like jelly for ever: wide, then tall, a tenth of a second each. Each
// squash starts the next when it lands, through a call by name.
// Formerly `jelly_effect`.
class JellyEffect : public Cloneable<JellyEffect, Behaviour> {
  public:
    void start() override;
    // The wide squash, followed by the tall one; called by name as "bht".
    void squashWide();
    // The tall squash, followed by the wide one; called by name as "bht2".
    void squashTall();
    const CallTable& callTable() const override;
};

}  // namespace qp
