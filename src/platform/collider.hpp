#pragma once

#include <array>
#include <cstdint>

#include "platform/math.hpp"
#include "platform/physics_world.hpp"

namespace qp {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

// Where the last physics step left a collider: its outline in the plane, counter-clockwise or
// clockwise, and the slab of depth it fills around z. Not in the world while disabled, on an
// inactive object, or scaled to nothing.
struct PlacedShape {
    std::array<Vec2, 4> corners;
    float z = 0;
    float halfDepth = 0;
    bool inWorld = false;
};

// A shape that takes part in the simulation. It belongs to the nearest rigid body on its object
// or above it; without one it is static and follows its transform. A trigger reports contacts
// but lets things pass; a disabled collider has no contacts at all.
class Collider : public PhysicsComponent {
  public:
    // The box in the object's own space, before its scale.
    struct LocalBox {
        Vec3 center;
        Vec3 size;
    };

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) {
        trigger_ = trigger;
        changed();
    }

    virtual LocalBox localBox() const = 0;

    // The world box around the collider as its transform places it now.
    Bounds bounds() const;
    const PlacedShape& placedShape() const;
    // Counts up as colliders are made (a copy is a new one): contacts of one step are handed
    // out in this order, which is the same however the world's own lists came to be ordered.
    std::uint64_t serial() const { return serial_; }
    // The rigid body that carried it in the last step; null while it is static.
    Rigidbody* attachedRigidbody() const { return attached_; }

  protected:
    Collider(bool enabled, bool trigger) : enabled_(enabled), trigger_(trigger) {}
    Collider(const Collider& other)
        : PhysicsComponent(other), enabled_(other.enabled_), trigger_(other.trigger_) {}
    // Tells the world that the shape or the trigger flag changed.
    void changed() { ++version_; }

  private:
    friend class PhysicsWorld;
    bool enabled_;
    bool trigger_;
    unsigned version_ = 0;
    Rigidbody* attached_ = nullptr;
    static inline std::uint64_t made_ = 0;
    std::uint64_t serial_ = ++made_;
    // Worked out when first asked for after a step, not by every step for every collider; kept
    // apart from what every step reads.
    mutable PlacedShape placed_;
    mutable std::uint64_t placedAfterStep_ = 0;
};

}  // namespace qp
