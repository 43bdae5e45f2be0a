#pragma once

#include "platform/math.hpp"
#include "platform/physics_world.hpp"

namespace qp {

// How addForce changes the velocity: Force and Acceleration act over the next step (Force
// through the mass), Impulse and VelocityChange at once (VelocityChange ignores the mass).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Bits of a constraint mask, with the values scenes and game code write (56, 120). Only x and
// y positions and the z rotation are simulated, so the z position and the x and y rotations are
// never changed by the simulation, frozen or not.
struct RigidbodyConstraints {
    static constexpr int kNone = 0;
    static constexpr int kFreezePositionX = 2;
    static constexpr int kFreezePositionY = 4;
    static constexpr int kFreezePositionZ = 8;
    static constexpr int kFreezeRotationX = 16;
    static constexpr int kFreezeRotationY = 32;
    static constexpr int kFreezeRotationZ = 64;
    static constexpr int kFreezePosition = 14;
    static constexpr int kFreezeRotation = 112;
    static constexpr int kFreezeAll = 126;
};

struct RigidbodyDef {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::kNone;
};

// A body the simulation moves: colliders on its object and on its children belong to it. A
// kinematic body does not respond to forces or velocities; it goes where its transform is put.
// Settings, velocities and forces given between steps reach the simulation at the next step;
// velocities read back are those the last step left.
class Rigidbody : public Cloneable<Rigidbody, PhysicsComponent> {
  public:
    explicit Rigidbody(const RigidbodyDef& def = {});
    // A copy takes the settings, not the motion.
    Rigidbody(const Rigidbody& other);

    float mass() const { return def_.mass; }
    void setMass(float mass);
    // Linear damping: each step scales the velocity by 1 / (1 + step * drag).
    float drag() const { return def_.drag; }
    void setDrag(float drag);
    float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return def_.useGravity; }
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return def_.isKinematic; }
    void setKinematic(bool kinematic);
    int constraints() const { return def_.constraints; }
    void setConstraints(int mask);

    // Units per second in the plane; z is always 0. The simulation moves a body at most 2 units
    // a step (100 units per second at 50 steps a second).
    Vec3 velocity() const { return {velocity_.x, velocity_.y, 0}; }
    void setVelocity(Vec3 velocity);
    // Radians per second; only z turns.
    Vec3 angularVelocity() const { return {0, 0, angularVelocity_}; }
    void setAngularVelocity(Vec3 angularVelocity);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

  private:
    friend class PhysicsWorld;
    void settingsChanged() { ++settingsVersion_; }

    RigidbodyDef def_;
    unsigned settingsVersion_ = 0;
    Vec2 velocity_;
    float angularVelocity_ = 0;
    bool motionChanged_ = false;  // velocities set since the last step
    Vec2 pendingForce_;           // for the next step, through the mass
    Vec2 pendingAcceleration_;    // for the next step, whatever the mass
};

}  // namespace qp
