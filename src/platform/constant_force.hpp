#pragma once

#include "platform/math.hpp"
#include "platform/physics_world.hpp"

namespace qp {

// Pushes the rigid body on its object with the same world-space force every step, while
// enabled and while the object is active.
class ConstantForce : public Cloneable<ConstantForce, PhysicsComponent> {
  public:
    explicit ConstantForce(Vec3 force = {}, bool enabled = true);

    Vec3 force() const { return force_; }
    void setForce(Vec3 force);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

  private:
    Vec3 force_;
    bool enabled_;
};

}  // namespace qp
