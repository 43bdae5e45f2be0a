#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace qp {

class Collider;
class Engine;
class PhysicsWorld;
struct PlacedShape;
struct Ray;
struct RaycastHit;

// A layer mask: bit n stands for the objects on layer n.
constexpr int kAllLayers = -1;

// Values from scenes and game code are checked before they reach the simulation.
inline bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What rigid bodies, colliders and constant forces have in common: the physics world of their
// object's engine takes them over at its next step, and lets go of them when they are
// destroyed. A physics component must sit on a scene object.
class PhysicsComponent : public Component {
  public:
    ~PhysicsComponent() override;

  protected:
    PhysicsComponent();
    PhysicsComponent(const PhysicsComponent& other);

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

class Rigidbody;

// The planar simulation on Box2D. Bodies move in x-y and turn about z; z is draw depth only.
//
// One step, in this order:
//   1. components added since the last step join the world;
//   2. what game code changed goes to the simulation: settings, velocities and forces, and the
//      pose of every object whose transform was moved (a teleport for a dynamic body, the way
//      a kinematic or static one moves at all), and collider shapes that changed size or scale;
//   3. the simulation steps (no body ever sleeps, so triggers always report);
//   4. body poses and velocities go back to the transforms and rigid bodies;
//   5. bodies that moved further than half their thinnest side have their path checked for
//      triggers they passed through in between;
//   6. contacts that began are delivered to the enabled behaviours on both colliders' objects;
//      one destroyed, deactivated or disabled meanwhile neither hears nor causes any more.
// Box2D bodies and fixtures are only ever made or removed outside its step.
//
// A contact needs a dynamic body on at least one side: a static or kinematic collider meets
// only dynamic bodies. With a trigger on either side it is a trigger contact, else a collision
// with contact points. It begins once per overlap: again only after the two have parted.
// A pair with a trigger is not even tested while no behaviour on either object hears
// contacts (Behaviour::hearsContacts); one that arrives hears an overlap under way begin.
class PhysicsWorld {
  public:
    static constexpr float kGravity = -9.81f;
    // Box2D's solver passes a step.
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step, then the contacts it began are delivered to behaviours.
    void step(float dt);

    // While ignored, the two colliders raise no contacts and pass through each other; a pair
    // touching now ends its contact at the next step without any further event.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

    // The nearest collider that the ray enters within maxDistance, on a layer of the mask; a ray
    // that starts inside a collider does not hit that one. Triggers count only when asked for.
    // Sees colliders where the last step left them.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = kAllLayers,
                 bool hitTriggers = false);

    // Where a body let go now from `start` with `velocity` would be after each of the next
    // `steps` fixed steps, with nothing in its way: this world's gravity (when `gravity`), the
    // body's damping and the same order of integration and speed limit as a step, so the
    // points lie on the path the body then flies.
    std::vector<Vec2> predictPath(const Rigidbody& body, Vec2 start, Vec2 velocity, int steps,
                                  bool gravity) const;

    // Colliders whose simulated shapes may reach into the box from lo to hi: a broad test that
    // callers refine. The span lasts until the next call.
    std::span<Collider* const> collidersNear(Vec2 lo, Vec2 hi);

  private:
    friend class PhysicsComponent;
    friend class Collider;
    struct Impl;
    static const PlacedShape& placedShapeOf(const Collider& collider);
    void claimPending();
    void release(PhysicsComponent& component);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qp
