#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Seeds the three challenge-state counters on the first start. Nothing reads them; they are
// kept because saved files carry them.
class SceneManager : public Cloneable<SceneManager, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
