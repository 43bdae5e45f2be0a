#pragma once

#include "platform/behaviour.hpp"

namespace qp {

// The solid ground: dropped candies and coin packages that strike it are gone.
class CollisionScript_Drop : public Cloneable<CollisionScript_Drop, Behaviour> {
  public:
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace qp
