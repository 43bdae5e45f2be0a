#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Wobbles its object like jelly for ever: wide, then tall, a tenth of a second each. Each
// squash starts the next when it lands, through a call by name.
class jelly_effect : public Cloneable<jelly_effect, Behaviour> {
  public:
    void start() override;
    // The wide squash, followed by bht2.
    void bht();
    // The tall squash, followed by bht.
    void bht2();
    const CallTable& callTable() const override;
};

}  // namespace qp
