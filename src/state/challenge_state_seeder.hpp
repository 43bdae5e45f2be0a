#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// Seeds the three challenge-state counters on the first start. Nothing reads them; they are
// kept because saved files carry them.
// Formerly `SceneManager`; the scene object that carries it is still "sceneManager".
class ChallengeStateSeeder : public Cloneable<ChallengeStateSeeder, Behaviour> {
  public:
    void start() override;
};

}  // namespace qp
