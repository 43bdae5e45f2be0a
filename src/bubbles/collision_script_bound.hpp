#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// The trigger at the edge of the play area: bubbles, popped bubbles and coin packages that
// reach it leave the round without scoring.
class CollisionScript_Bound : public Cloneable<CollisionScript_Bound, Behaviour> {
  public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace qp
