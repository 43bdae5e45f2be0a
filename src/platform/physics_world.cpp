// The Box2D side of the physics world. Sections:
//   [registry]  components joining and leaving the world
//   [before]    game-side changes going to Box2D ahead of a step
//   [after]     poses and velocities coming back, and the placed shapes for queries
//   [sweep]     triggers crossed between two step poses by fast bodies
//   [contacts]  begin-contact events, recorded during the step and delivered after it
//   [timer]     Box2D's profiling clock, switched off
#include "platform/physics_world.hpp"

#include <box2d/b2_distance.h>
#include <box2d/b2_timer.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/clock.hpp"
#include "platform/collider.hpp"
#include "platform/collision.hpp"
#include "platform/constant_force.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/ref.hpp"
#include "platform/rigidbody.hpp"

namespace qp {

namespace {

// Physics components made but not yet taken over by their engine's world: when one is made its
// object is not even known yet. Never freed, so that a component outliving everything else can
// still leave it.
std::vector<PhysicsComponent*>& unclaimed() {
    static auto* list = new std::vector<PhysicsComponent*>();
    return *list;
}

// A side shorter than this has no area Box2D could simulate: such a collider touches nothing.
constexpr float kShortestSide = 0.01f;
// Rounding left in a turn that is only about z; more than this is a real tilt.
constexpr float kTiltTolerance = 1e-5f;
// Rounding in an outline worked out through a hierarchy; more than this is a real change.
constexpr float kOutlineTolerance = 1e-4f;
constexpr float kFriction = 0.6f;
// Per unit of mass: the least turning inertia a body is given.
constexpr float kLeastInertia = 1e-5f;
constexpr std::size_t kCacheLine = 64;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 toVec2(b2Vec2 v) {
    return {v.x, v.y};
}

bool same(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool isFinite(Quat q) {
    return isFinite(Vec3{q.x, q.y, q.z}) && std::isfinite(q.w);
}
bool close(Quat a, Quat b) {
    return std::fabs(a.x - b.x) < kTiltTolerance && std::fabs(a.y - b.y) < kTiltTolerance &&
           std::fabs(a.z - b.z) < kTiltTolerance && std::fabs(a.w - b.w) < kTiltTolerance;
}

// The angle in the plane of the object's x axis (its y axis when x points along z).
float planarAngle(Quat q) {
    const Vec3 x = q.rotate({1, 0, 0});
    if (x.x * x.x + x.y * x.y > 1e-6f) return std::atan2(x.y, x.x);
    const Vec3 y = q.rotate({0, 1, 0});
    return std::atan2(y.y, y.x) - kPi / 2;
}

// What is left of a rotation once its turn in the plane is taken out: x and y rotations, which
// change the outline a box casts on the plane but are not simulated.
Quat tiltOf(Quat q, float angle) {
    return Quat::axisAngle({0, 0, 1}, -angle * kRadToDeg) * q;
}

// Inactive, or destroyed and waiting for the end of the frame: either way out of the world.
bool present(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf() || o->destroyed()) return false;
    return true;
}

bool present(const Collider* c) {
    return c && c->enabled() && present(c->gameObject());
}

// A fixture's user data is its collider's address, with what the contact filter asks of every
// pair in the two low bits (free in an aligned address): Box2D tests pairs many thousand times a
// step in a crowd, and reading them off the fixture spares it a visit to both colliders.
constexpr std::uintptr_t kHeardBit = 1;    // a behaviour on the collider's object hears contacts
constexpr std::uintptr_t kIgnoresBit = 2;  // some pairs of the collider are ignored
constexpr std::uintptr_t kTagBits = kHeardBit | kIgnoresBit;
static_assert(alignof(Collider) > kTagBits);

Collider* colliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(fixture->GetUserData().pointer & ~kTagBits);
}

// A collider's box as it lies in the frame of the body that carries it. What every step reads
// comes first: a steady collider's step reads nothing else of it.
struct Outline {
    float halfThinnest = 0;
    bool hasArea = false;
    float zOffset = 0;    // of the box centre from the body object's depth
    float halfDepth = 0;  // along z
    std::array<b2Vec2, 4> corners{};
};

Outline finish(Outline o, float depth) {
    const b2Vec2 sideA = o.corners[1] - o.corners[0];
    const b2Vec2 sideB = o.corners[3] - o.corners[0];
    const float area = std::fabs(b2Cross(sideA, sideB));
    o.halfDepth = std::fabs(depth) / 2;
    o.halfThinnest = std::min(sideA.Length(), sideB.Length()) / 2;
    o.hasArea = sideA.Length() >= kShortestSide && sideB.Length() >= kShortestSide &&
                area >= kShortestSide * kShortestSide;
    return o;
}

constexpr std::array<Vec2, 4> kCornerSigns{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};

Vec3 cornerOf(const Collider::LocalBox& box, Vec2 sign) {
    return {box.center.x + sign.x * box.size.x / 2, box.center.y + sign.y * box.size.y / 2,
            box.center.z};
}

// For a collider on the body's own object (or on its own static body).
Outline ownFrameOutline(const Collider::LocalBox& box, Vec3 scale, Quat tilt) {
    Outline o;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec3 v = tilt.rotate(Vec3::scale(scale, cornerOf(box, kCornerSigns[i])));
        o.corners[i] = {v.x, v.y};
    }
    o.zOffset = tilt.rotate(Vec3::scale(scale, box.center)).z;
    return finish(o, box.size.z * scale.z);
}

// For a collider on a child of the body's object.
Outline childOutline(const Collider& c, const b2Transform& body, float bodyZ) {
    const Collider::LocalBox box = c.localBox();
    const Transform& t = c.transform();
    Outline o;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec3 world = t.transformPoint(cornerOf(box, kCornerSigns[i]));
        o.corners[i] = b2MulT(body, b2Vec2(world.x, world.y));
    }
    o.zOffset = t.transformPoint(box.center).z - bodyZ;
    return finish(o, box.size.z * t.lossyScale().z);
}

bool close(const Outline& a, const Outline& b) {
    for (std::size_t i = 0; i < 4; ++i)
        if (b2DistanceSquared(a.corners[i], b.corners[i]) > kOutlineTolerance * kOutlineTolerance)
            return false;
    return std::fabs(a.zOffset - b.zOffset) < kOutlineTolerance && a.halfDepth == b.halfDepth;
}

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter, b2QueryCallback {
    // Where a transform was last seen (or left) by the world: a difference means game code
    // moved it.
    struct Pose {
        Vec3 position;
        Quat rotation;
        Quat tilt;
        bool known = false;
        bool refused = false;  // the transform holds something that is not a number
    };

    // Slots begin on a cache line, with what every step reads at the front and what only
    // joining and leaving read at the back: a crowd of bubbles is stepped from fewer lines.
    //
    // Each slot keeps its component both as itself and as a PhysicsComponent: a component
    // leaves from its base destructor, when converting between the two is no longer allowed.
    struct alignas(kCacheLine) Body {
        Rigidbody* rigidbody;
        GameObject* object;  // the rigid body's, kept here to spare a visit to the component
        b2Body* body;
        Pose seen;
        Vec3 position;  // of the object at this step, depth included
        Quat rotation;
        // Also of this step, for the colliders on the body's own object: their pass then need
        // not read the object again.
        Vec3 scale;
        std::size_t components = 0;  // on the object
        bool inWorld = false;
        bool settled = false;  // settings applied at least once
        bool massStale = true;
        bool fast = false;  // moved far enough in the last step to have its path checked
        unsigned settingsVersion = 0;
        int constraints = 0;  // the rigid body's, as its settings were last applied
        b2Transform start;
        float startAngle = 0;
        float halfThinnest = 0;
        std::uint64_t preparedFor = 0;  // steps + 1 when the step ahead was prepared in its pass
        Collider* sole = nullptr;       // its one linked collider, when that is on its own object
        ConstantForce* solePusher = nullptr;  // its one force, read without visiting the list
        std::vector<ConstantForce*> pushers;
        PhysicsComponent* component;
        // What refers to this body, so that letting go of it touches only those: colliders
        // on its object, carried by it or outlined in its frame, and forces pushing it.
        std::vector<Collider*> linked;
    };

    struct alignas(kCacheLine) Shape {
        Collider* collider;
        Rigidbody* ownBody = nullptr;  // a rigid body on the collider's own object
        b2Body* staticBody = nullptr;  // its own body while no rigid body carries it
        b2Fixture* fixture = nullptr;
        const Rigidbody* outlinedFor = nullptr;  // whose frame the outline is in; null: its own
        unsigned version = 0;
        bool outlined = false;
        bool heard = false;              // a behaviour on its object hears contacts
        std::uint64_t keptFor = 0;       // steps + 1 when its body's pass found it steady
        std::size_t componentsSeen = 0;  // on its object when `heard` was worked out
        Vec3 scale;
        Quat outlineTilt;
        float baseZ = 0;
        Outline outline;
        Pose seen;  // of its object, while static
        PhysicsComponent* component;
        std::vector<Collider*> ignored;
    };

    struct Push {
        PhysicsComponent* component;
        ConstantForce* force;
        Rigidbody* target = nullptr;
    };

    struct Began {
        Ref<Collider> a, b;
        bool trigger = false;
        int pointCount = 0;
        std::array<b2Vec2, 2> points{};
        std::array<float, 2> separations{};
        b2Vec2 normal{0, 0};  // from a to b
        b2Vec2 velocityA{0, 0}, velocityB{0, 0};
    };

    explicit Impl(PhysicsWorld& worldOwner) : owner(worldOwner) {
        world.SetAllowSleeping(false);
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    void adopt(PhysicsComponent& component);
    void adoptBody(Rigidbody& rb);
    void adoptShape(Collider& c);
    void adoptPush(ConstantForce& f);
    void release(PhysicsComponent& component);
    void releaseBody(std::size_t index);
    void releaseShape(std::size_t index);
    void releasePush(std::size_t index);
    void link(const Rigidbody* rb, Collider* c);
    void unlink(const Rigidbody* rb, Collider* c);
    void findSole(Body& b);
    template <class Slot>
    void removeSlot(std::vector<Slot>& slots, std::size_t index);

    void prepareBodies(float dt);
    void prepareBody(Body& b);
    bool keepSteady(Shape& s, Body& b);
    bool outlineHolds(const Shape& s, Vec3 scale, Quat tilt) const;
    void prepareWaitingBodies(float dt);
    void revisit(Body& b);
    void applySettings(Body& b);
    void follow(const Transform& t, b2Body* body, Pose& seen);
    void followTransform(Body& b);
    void pushMotion(Body& b);
    void prepareShapes();
    void prepareShape(Shape& s);
    const Body* ownBodyOf(const Shape& s) const;
    Rigidbody* carrierOf(const Shape& s) const;
    b2Body* staticBodyOf(Shape& s);
    void followTransform(Shape& s);
    bool refreshOutline(Shape& s, const Rigidbody* carrier, const Body* own);
    void placeFixture(Shape& s, b2Body* body, bool reshaped);
    void removeFixture(Shape& s);
    void dropFixture(Shape& s);
    void markMassStale(b2Body* body);
    void prepareForStep(Body& b, float dt);
    void chooseBullet(Body& b, float dt);
    void applyMass(Body& b);
    void applyForces(Body& b, Vec2 pending);
    static void refreshPushers(Body& b);

    void finishBodies();
    void holdFrozenAxes(Body& b);
    void writeBack(Body& b);
    void place(const Collider& c);

    void sweepFastBodies();
    void sweepFixture(std::size_t bodyIndex, b2Fixture& fixture, b2Vec2 move);
    const Body* slotOf(b2Body* body) const;

    bool ignoring(const Collider& a, const Collider& b) const;
    void noticeListeners(Shape& s, std::size_t components);
    void tagFixture(Shape& s);
    void setIgnored(Collider& a, Collider& b, bool ignore);
    void deliverBegan();
    void deliver(Began& e, bool toA);
    Collision collisionFor(const Began& e, bool toA) const;

    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    bool ReportFixture(b2Fixture* fixture) override;
    void query(const b2AABB& box);

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, kGravity)};
    std::vector<Body> bodies;
    std::vector<Shape> shapes;
    std::vector<Push> pushes;
    std::vector<Began> began;
    std::vector<b2Fixture*> found;
    std::vector<Collider*> near;
    std::vector<std::size_t> waiting;    // bodies to prepare after the shapes' pass
    std::vector<std::size_t> revisited;  // bodies prepared early that the shapes' pass changed
    std::uint64_t steps = 0;  // taken so far: a collider placed after an earlier one is out of date
};

// ---------------------------------------------------------------------------------------------
// [registry]

PhysicsComponent::PhysicsComponent() {
    unclaimed().push_back(this);
}

PhysicsComponent::PhysicsComponent(const PhysicsComponent& other) : Component(other) {
    unclaimed().push_back(this);
}

PhysicsComponent::~PhysicsComponent() {
    if (world_) {
        world_->release(*this);
    } else {
        std::erase(unclaimed(), this);
    }
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    auto forget = [](PhysicsComponent& c) {
        c.world_ = nullptr;
        c.slot_ = -1;
    };
    for (auto& b : impl_->bodies) forget(*b.component);
    for (auto& s : impl_->shapes) forget(*s.component);
    for (auto& p : impl_->pushes) forget(*p.component);
}

void PhysicsWorld::claimPending() {
    std::vector<PhysicsComponent*>& waiting = unclaimed();
    std::size_t kept = 0;
    for (PhysicsComponent* c : waiting) {
        if (&c->engine() == &engine_) {
            impl_->adopt(*c);
        } else {
            waiting[kept++] = c;
        }
    }
    waiting.resize(kept);
}

void PhysicsWorld::release(PhysicsComponent& component) {
    impl_->release(component);
}

// Between steps nothing moves a Box2D body, so a shape placed from its body's pose when first
// asked for lies where the last step left it.
const PlacedShape& PhysicsWorld::placedShapeOf(const Collider& collider) {
    if (collider.world_) collider.world_->impl_->place(collider);
    return collider.placed_;
}

const PlacedShape& Collider::placedShape() const {
    return PhysicsWorld::placedShapeOf(*this);
}

void PhysicsWorld::Impl::adopt(PhysicsComponent& component) {
    component.world_ = &owner;
    if (auto* rb = dynamic_cast<Rigidbody*>(&component)) {
        adoptBody(*rb);
    } else if (auto* c = dynamic_cast<Collider*>(&component)) {
        adoptShape(*c);
    } else if (auto* f = dynamic_cast<ConstantForce*>(&component)) {
        adoptPush(*f);
    }
}

void PhysicsWorld::Impl::adoptBody(Rigidbody& rb) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.slot_ = static_cast<int>(bodies.size());
    GameObject& object = rb.gameObject();
    bodies.push_back(
        {.rigidbody = &rb, .object = &object, .body = world.CreateBody(&def), .component = &rb});
    for (Collider* c : object.getComponents<Collider>()) {
        if (c->world_ != &owner) continue;
        shapes[c->slot_].ownBody = &rb;
        link(&rb, c);
    }
    for (ConstantForce* f : object.getComponents<ConstantForce>()) {
        if (f->world_ != &owner) continue;
        pushes[f->slot_].target = &rb;
        bodies.back().pushers.push_back(f);
    }
    refreshPushers(bodies.back());
}

// A body's forces are kept in the order of the world's list of forces, so that several on one
// body are summed in that order whatever order they came to it in: the same forces give the
// same bits. A force made later goes to the end of both lists. A force alone on its body is also
// kept in the body's slot, so that a bubble's step does not visit the list.
void PhysicsWorld::Impl::refreshPushers(Body& b) {
    std::sort(b.pushers.begin(), b.pushers.end(),
              [](const ConstantForce* x, const ConstantForce* y) { return x->slot_ < y->slot_; });
    b.solePusher = b.pushers.size() == 1 ? b.pushers[0] : nullptr;
}

void PhysicsWorld::Impl::link(const Rigidbody* rb, Collider* c) {
    if (!rb || rb->world_ != &owner) return;
    Body& b = bodies[rb->slot_];
    if (std::find(b.linked.begin(), b.linked.end(), c) == b.linked.end()) b.linked.push_back(c);
    findSole(b);
}

void PhysicsWorld::Impl::unlink(const Rigidbody* rb, Collider* c) {
    if (!rb || rb->world_ != &owner) return;
    Body& b = bodies[rb->slot_];
    std::erase(b.linked, c);
    findSole(b);
}

// A body whose only collider is on its own object (a bubble) can be stepped from one visit.
void PhysicsWorld::Impl::findSole(Body& b) {
    const bool sole = b.linked.size() == 1 && shapes[b.linked[0]->slot_].ownBody == b.rigidbody;
    b.sole = sole ? b.linked[0] : nullptr;
}

void PhysicsWorld::Impl::adoptShape(Collider& c) {
    c.slot_ = static_cast<int>(shapes.size());
    shapes.push_back(
        {.collider = &c, .ownBody = c.gameObject().getComponent<Rigidbody>(), .component = &c});
    link(shapes.back().ownBody, &c);
}

void PhysicsWorld::Impl::adoptPush(ConstantForce& f) {
    f.slot_ = static_cast<int>(pushes.size());
    pushes.push_back(
        {.component = &f, .force = &f, .target = f.gameObject().getComponent<Rigidbody>()});
    if (const Rigidbody* target = pushes.back().target; target && target->world_ == &owner) {
        bodies[target->slot_].pushers.push_back(&f);
        refreshPushers(bodies[target->slot_]);
    }
}

// Called from the component's base destructor: only what the world itself holds is touched,
// never the component's own parts or its half torn down object.
void PhysicsWorld::Impl::release(PhysicsComponent& component) {
    const auto slot = static_cast<std::size_t>(component.slot_);
    if (slot < bodies.size() && bodies[slot].component == &component) {
        releaseBody(slot);
    } else if (slot < shapes.size() && shapes[slot].component == &component) {
        releaseShape(slot);
    } else if (slot < pushes.size() && pushes[slot].component == &component) {
        releasePush(slot);
    }
    component.world_ = nullptr;
    component.slot_ = -1;
}

void PhysicsWorld::Impl::releaseBody(std::size_t index) {
    const Body& gone = bodies[index];
    const Rigidbody* rb = gone.rigidbody;
    b2Body* body = gone.body;
    for (Collider* c : gone.linked) {
        Shape& s = shapes[c->slot_];
        if (s.fixture && s.fixture->GetBody() == body) {
            s.fixture = nullptr;  // goes with the body
            s.collider->placed_.inWorld = false;
            s.collider->attached_ = nullptr;
        }
        if (s.ownBody == rb) s.ownBody = nullptr;
        if (s.outlinedFor == rb) {
            s.outlinedFor = nullptr;
            s.outlined = false;
        }
    }
    for (ConstantForce* f : gone.pushers) pushes[f->slot_].target = nullptr;
    world.DestroyBody(body);
    removeSlot(bodies, index);
}

void PhysicsWorld::Impl::releaseShape(std::size_t index) {
    Shape& s = shapes[index];
    dropFixture(s);
    if (s.staticBody) world.DestroyBody(s.staticBody);
    for (Collider* partner : s.ignored) {
        Shape& theirs = shapes[partner->slot_];
        std::erase(theirs.ignored, s.collider);
        tagFixture(theirs);
    }
    unlink(s.ownBody, s.collider);
    unlink(s.outlinedFor, s.collider);
    removeSlot(shapes, index);
}

// The last force takes the place of the one let go, so its body's order may change.
void PhysicsWorld::Impl::releasePush(std::size_t index) {
    const Push& p = pushes[index];
    if (p.target && p.target->world_ == &owner) {
        std::erase(bodies[p.target->slot_].pushers, p.force);
        refreshPushers(bodies[p.target->slot_]);
    }
    removeSlot(pushes, index);
    if (index == pushes.size()) return;
    if (const Rigidbody* moved = pushes[index].target; moved && moved->world_ == &owner)
        refreshPushers(bodies[moved->slot_]);
}

template <class Slot>
void PhysicsWorld::Impl::removeSlot(std::vector<Slot>& slots, std::size_t index) {
    if (index + 1 != slots.size()) {
        slots[index] = std::move(slots.back());
        slots[index].component->slot_ = static_cast<int>(index);
    }
    slots.pop_back();
}

// ---------------------------------------------------------------------------------------------
// [before]

// A crowd of bodies outgrows the cache, so each pass over it reads every body from memory
// again. A body with a steady collider of its own is therefore made ready for the step in its
// first pass; the others wait until the shapes' pass has run. Box2D is given the same changes in
// the same order either way: what moves to the first pass acts on its own body alone.
void PhysicsWorld::Impl::prepareBodies(float dt) {
    waiting.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        prepareBody(b);
        if (b.sole && keepSteady(shapes[b.sole->slot_], b)) {
            prepareForStep(b, dt);
            b.preparedFor = steps + 1;
        } else {
            waiting.push_back(i);
        }
    }
}

void PhysicsWorld::Impl::prepareBody(Body& b) {
    const GameObject& object = *b.object;
    b.inWorld = present(object);
    if (b.body->IsEnabled() != b.inWorld) b.body->SetEnabled(b.inWorld);
    if (!b.inWorld) return;
    b.components = object.components().size();
    applySettings(b);
    followTransform(b);
    pushMotion(b);
    b.halfThinnest = std::numeric_limits<float>::infinity();
}

// What the shapes' pass would do for a collider on the body's own object that asks nothing new
// of Box2D; one that does is left to that pass. Making a collider a trigger changes its version,
// which the outline is checked against.
bool PhysicsWorld::Impl::keepSteady(Shape& s, Body& b) {
    const Collider& c = *s.collider;
    if (!b.inWorld || !c.enabled() || s.ownBody != b.rigidbody || s.staticBody || !s.fixture)
        return false;
    if (s.fixture->GetBody() != b.body) return false;
    if (b.components != s.componentsSeen || c.attached_ != b.rigidbody) return false;
    if (!s.outline.hasArea || !outlineHolds(s, b.scale, b.seen.tilt)) return false;
    b.halfThinnest = std::min(b.halfThinnest, s.outline.halfThinnest);
    s.baseZ = b.position.z;
    s.keptFor = steps + 1;
    return true;
}

// For a collider outlined in its own frame: whether the outline it has still fits.
bool PhysicsWorld::Impl::outlineHolds(const Shape& s, Vec3 scale, Quat tilt) const {
    return s.outlined && !s.outlinedFor && s.version == s.collider->version_ && scale == s.scale &&
           close(tilt, s.outlineTilt);
}

// Only what the shapes' pass can change on a body prepared early is done again: its mass, and
// whether it moves too fast for its thinnest collider.
void PhysicsWorld::Impl::prepareWaitingBodies(float dt) {
    for (std::size_t i : waiting) prepareForStep(bodies[i], dt);
    for (std::size_t i : revisited) {
        Body& b = bodies[i];
        if (!b.body->IsEnabled()) continue;
        applyMass(b);
        chooseBullet(b, dt);
    }
    revisited.clear();
}

// Marks a body prepared early that the shapes' pass changed, once.
void PhysicsWorld::Impl::revisit(Body& b) {
    if (b.preparedFor != steps + 1) return;
    b.preparedFor = 0;
    revisited.push_back(static_cast<std::size_t>(&b - bodies.data()));
}

void PhysicsWorld::Impl::applySettings(Body& b) {
    const Rigidbody& rb = *b.rigidbody;
    if (b.settled && b.settingsVersion == rb.settingsVersion_) return;
    const RigidbodyDef& def = rb.def_;
    const b2BodyType type = def.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b.body->GetType() != type) b.body->SetType(type);
    const bool fixedRotation = (def.constraints & RigidbodyConstraints::kFreezeRotationZ) != 0;
    if (b.body->IsFixedRotation() != fixedRotation) b.body->SetFixedRotation(fixedRotation);
    b.body->SetLinearDamping(def.drag);
    b.body->SetAngularDamping(def.angularDrag);
    b.body->SetGravityScale(def.useGravity ? 1.0f : 0.0f);
    b.constraints = def.constraints;
    b.settingsVersion = rb.settingsVersion_;
    b.settled = true;
    b.massStale = true;
}

// A transform that is not where the world last saw or left it was moved by game code: the body
// jumps there (a dynamic one keeping its velocity).
void PhysicsWorld::Impl::follow(const Transform& t, b2Body* body, Pose& seen) {
    const Transform::WorldPose pose = t.worldPose();
    const Vec3 position = pose.position;
    const Quat rotation = pose.rotation;
    if (seen.known && position == seen.position && same(rotation, seen.rotation)) return;
    if (!isFinite(position) || !isFinite(rotation)) {
        if (!seen.refused)
            log::warn(
                "\"{}\" was put somewhere that is not a number; its physics stays where it was",
                t.gameObject().name());
        seen.refused = true;
        return;
    }
    const float angle = planarAngle(rotation);
    body->SetTransform(toB2(position.xy()), angle);
    seen = {position, rotation, tiltOf(rotation, angle), true, false};
}

void PhysicsWorld::Impl::followTransform(Body& b) {
    follow(b.object->transform(), b.body, b.seen);
    b.position = b.seen.position;
    b.rotation = b.seen.rotation;
    b.scale = b.object->transform().lossyScale();
}

void PhysicsWorld::Impl::pushMotion(Body& b) {
    Rigidbody& rb = *b.rigidbody;
    if (rb.def_.isKinematic) {
        b.body->SetLinearVelocity({0, 0});
        b.body->SetAngularVelocity(0);
        rb.velocity_ = {};
        rb.angularVelocity_ = 0;
        rb.motionChanged_ = false;
        return;
    }
    b2Vec2 v = rb.motionChanged_ ? toB2(rb.velocity_) : b.body->GetLinearVelocity();
    float w = rb.motionChanged_ ? rb.angularVelocity_ : b.body->GetAngularVelocity();
    rb.motionChanged_ = false;
    const int mask = b.constraints;
    if (mask & RigidbodyConstraints::kFreezePositionX) v.x = 0;
    if (mask & RigidbodyConstraints::kFreezePositionY) v.y = 0;
    if (mask & RigidbodyConstraints::kFreezeRotationZ) w = 0;
    b.body->SetLinearVelocity(v);
    b.body->SetAngularVelocity(w);
}

void PhysicsWorld::Impl::prepareShapes() {
    for (Shape& s : shapes)
        if (s.keptFor != steps + 1) prepareShape(s);
}

// A collider on its body's own object is in the world exactly when the body is.
void PhysicsWorld::Impl::prepareShape(Shape& s) {
    Collider& c = *s.collider;
    const Body* own = ownBodyOf(s);
    if (!(own ? c.enabled() && own->inWorld : present(&c))) {
        removeFixture(s);
        return;
    }
    noticeListeners(s, own ? own->components : c.gameObject().components().size());
    Rigidbody* carrier = own ? s.ownBody : carrierOf(s);
    if (carrier && s.staticBody) {
        removeFixture(s);
        world.DestroyBody(s.staticBody);
        s.staticBody = nullptr;
    }
    b2Body* body = carrier ? bodies[carrier->slot_].body : staticBodyOf(s);
    if (s.fixture && s.fixture->GetBody() != body) removeFixture(s);
    if (!carrier) followTransform(s);
    const bool reshaped = refreshOutline(s, carrier, own);
    if (!s.outline.hasArea) {
        removeFixture(s);
        return;
    }
    placeFixture(s, body, reshaped);
    if (c.attached_ != carrier) c.attached_ = carrier;  // a line left clean needs no writing back
    if (carrier) {
        Body& b = bodies[carrier->slot_];
        if (s.outline.halfThinnest < b.halfThinnest) {
            b.halfThinnest = s.outline.halfThinnest;
            revisit(b);
        }
        s.baseZ = b.position.z;
    } else {
        s.baseZ = s.seen.position.z;
    }
}

const PhysicsWorld::Impl::Body* PhysicsWorld::Impl::ownBodyOf(const Shape& s) const {
    return s.ownBody && s.ownBody->world_ == &owner ? &bodies[s.ownBody->slot_] : nullptr;
}

// The nearest rigid body on the collider's object or above it.
Rigidbody* PhysicsWorld::Impl::carrierOf(const Shape& s) const {
    if (s.ownBody && s.ownBody->world_ == &owner) return s.ownBody;
    for (const GameObject* o = s.collider->gameObject().parent(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->world_ == &owner) return rb;
    return nullptr;
}

b2Body* PhysicsWorld::Impl::staticBodyOf(Shape& s) {
    if (!s.staticBody) {
        b2BodyDef def;
        def.type = b2_staticBody;
        s.staticBody = world.CreateBody(&def);
        s.seen.known = false;
    }
    return s.staticBody;
}

void PhysicsWorld::Impl::followTransform(Shape& s) {
    follow(s.collider->transform(), s.staticBody, s.seen);
}

// True when the outline differs from the one the fixture has.
bool PhysicsWorld::Impl::refreshOutline(Shape& s, const Rigidbody* carrier, const Body* own) {
    const Collider& c = *s.collider;
    if (carrier && carrier != s.ownBody) {
        const Body& b = bodies[carrier->slot_];
        const Outline fresh = childOutline(c, b.body->GetTransform(), b.position.z);
        if (s.outlined && s.outlinedFor == carrier && close(fresh, s.outline)) return false;
        s.outline = fresh;
        if (s.outlinedFor != carrier) {
            unlink(s.outlinedFor, s.collider);
            link(carrier, s.collider);
        }
        s.outlinedFor = carrier;
    } else {
        const Vec3 scale = own ? own->scale : c.transform().lossyScale();
        const Quat tilt = carrier ? bodies[carrier->slot_].seen.tilt : s.seen.tilt;
        if (outlineHolds(s, scale, tilt)) return false;
        s.version = c.version_;
        s.scale = scale;
        s.outlineTilt = tilt;
        s.outline = ownFrameOutline(c.localBox(), scale, tilt);
        unlink(s.outlinedFor, s.collider);
        s.outlinedFor = nullptr;
    }
    s.outlined = true;
    return true;
}

// A changed outline is put into the existing fixture rather than a new one, so that contacts
// under way go on and a scale tween does not begin them again.
void PhysicsWorld::Impl::placeFixture(Shape& s, b2Body* body, bool reshaped) {
    const bool trigger = s.collider->isTrigger();
    if (s.fixture) {
        if (s.fixture->IsSensor() != trigger) s.fixture->SetSensor(trigger);
        if (!reshaped) return;
        static_cast<b2PolygonShape*>(s.fixture->GetShape())->Set(s.outline.corners.data(), 4);
        body->SetTransform(body->GetPosition(), body->GetAngle());
    } else {
        b2PolygonShape polygon;
        polygon.Set(s.outline.corners.data(), 4);
        b2FixtureDef def;
        def.shape = &polygon;
        def.density = 1;
        def.friction = kFriction;
        def.isSensor = trigger;
        s.fixture = body->CreateFixture(&def);
        tagFixture(s);
    }
    markMassStale(body);
}

void PhysicsWorld::Impl::removeFixture(Shape& s) {
    s.collider->placed_.inWorld = false;
    s.collider->attached_ = nullptr;
    dropFixture(s);
}

void PhysicsWorld::Impl::dropFixture(Shape& s) {
    if (!s.fixture) return;
    b2Body* body = s.fixture->GetBody();
    body->DestroyFixture(s.fixture);
    s.fixture = nullptr;
    markMassStale(body);
}

void PhysicsWorld::Impl::markMassStale(b2Body* body) {
    auto* rb = reinterpret_cast<Rigidbody*>(body->GetUserData().pointer);
    if (!rb) return;
    Body& b = bodies[rb->slot_];
    b.massStale = true;
    revisit(b);
}

// Forces given to a body that is out of the world are dropped, not kept for its return. The
// body's forces are applied in the same pass that reads it, not in one more walk of all bodies.
void PhysicsWorld::Impl::prepareForStep(Body& b, float dt) {
    Rigidbody& rb = *b.rigidbody;
    const Vec2 pending = rb.pendingForce_ + rb.pendingAcceleration_ * rb.def_.mass;
    rb.pendingForce_ = {};
    rb.pendingAcceleration_ = {};
    if (!b.body->IsEnabled()) return;
    applyMass(b);
    chooseBullet(b, dt);
    b.start = b.body->GetTransform();
    b.startAngle = b.body->GetAngle();
    if (b.body->GetType() == b2_dynamicBody) applyForces(b, pending);
}

void PhysicsWorld::Impl::chooseBullet(Body& b, float dt) {
    const float reach = b.body->GetLinearVelocity().Length() * dt;
    const bool bullet = b.body->GetType() == b2_dynamicBody && reach > b.halfThinnest;
    if (b.body->IsBullet() != bullet) b.body->SetBullet(bullet);
}

// Box2D derives mass from shape areas; the game gives it directly, keeping the distribution
// the shapes give (SetMassData last: fixtures and fixed rotation reset it).
void PhysicsWorld::Impl::applyMass(Body& b) {
    if (!b.massStale || b.body->GetType() != b2_dynamicBody) return;
    b.massStale = false;
    const float mass = b.rigidbody->def_.mass;
    b.body->ResetMassData();
    b2MassData data;
    b.body->GetMassData(&data);
    // Box2D takes the inertia about the body's origin and asserts that the part about the centre
    // of mass is above 0, which rounding could break for shapes far from the origin.
    const float offset = b2Dot(data.center, data.center);
    // Without shapes, a unit square's, so that the body can still turn.
    const float aboutCentre =
        data.mass > 0 ? (data.I - data.mass * offset) * (mass / data.mass) : mass / 6;
    data.mass = mass;
    data.I = std::max(aboutCentre, mass * kLeastInertia) + mass * offset;
    if (!(data.I - mass * offset > 0)) data.I = mass * offset * (1 + kLeastInertia);
    b.body->SetMassData(&data);
}

// A constant force sits on its body's own object, so it is in the world exactly when the body
// is.
void PhysicsWorld::Impl::applyForces(Body& b, Vec2 pending) {
    b.body->ApplyForceToCenter(toB2(pending), true);
    const std::span<ConstantForce* const> forces =
        b.solePusher ? std::span(&b.solePusher, 1) : std::span(b.pushers);
    for (const ConstantForce* f : forces)
        if (f->enabled()) b.body->ApplyForceToCenter(toB2(f->force().xy()), true);
}

// ---------------------------------------------------------------------------------------------
// [after]

void PhysicsWorld::Impl::finishBodies() {
    for (Body& b : bodies) {
        b.fast = false;
        if (!b.body->IsEnabled() || b.body->GetType() != b2_dynamicBody) continue;
        holdFrozenAxes(b);
        writeBack(b);
        Rigidbody& rb = *b.rigidbody;
        rb.velocity_ = toVec2(b.body->GetLinearVelocity());
        rb.angularVelocity_ = b.body->GetAngularVelocity();
        b.fast =
            b2DistanceSquared(b.start.p, b.body->GetPosition()) > b.halfThinnest * b.halfThinnest;
    }
}

// Box2D cannot lock one axis of a body, so a frozen axis is put back after the step.
void PhysicsWorld::Impl::holdFrozenAxes(Body& b) {
    const int mask = b.constraints;
    const bool holdX = mask & RigidbodyConstraints::kFreezePositionX;
    const bool holdY = mask & RigidbodyConstraints::kFreezePositionY;
    if (!holdX && !holdY) return;
    b2Vec2 p = b.body->GetPosition();
    b2Vec2 v = b.body->GetLinearVelocity();
    if (holdX) {
        p.x = b.start.p.x;
        v.x = 0;
    }
    if (holdY) {
        p.y = b.start.p.y;
        v.y = 0;
    }
    if (!(p == b.body->GetPosition())) b.body->SetTransform(p, b.body->GetAngle());
    b.body->SetLinearVelocity(v);
}

// Only bodies that moved are written, so that a resting body's transform never drifts from
// converting back and forth through its parents.
void PhysicsWorld::Impl::writeBack(Body& b) {
    const b2Vec2 p = b.body->GetPosition();
    const float angle = b.body->GetAngle();
    if (p == b.start.p && angle == b.startAngle) return;
    Transform& t = b.object->transform();
    t.setPosition({p.x, p.y, b.position.z});
    if (angle != b.startAngle)
        t.setRotation(Quat::axisAngle({0, 0, 1}, (angle - b.startAngle) * kRadToDeg) * b.rotation);
    const Transform::WorldPose pose = t.worldPose();
    b.seen.position = pose.position;
    b.seen.rotation = pose.rotation;
}

void PhysicsWorld::Impl::place(const Collider& c) {
    if (c.placedAfterStep_ == steps) return;
    c.placedAfterStep_ = steps;
    const Shape& s = shapes[static_cast<std::size_t>(c.slot_)];
    PlacedShape& placed = c.placed_;
    placed.inWorld = s.fixture != nullptr;
    if (!s.fixture) return;
    const b2Transform& xf = s.fixture->GetBody()->GetTransform();
    for (std::size_t i = 0; i < 4; ++i) placed.corners[i] = toVec2(b2Mul(xf, s.outline.corners[i]));
    placed.z = s.baseZ + s.outline.zOffset;
    placed.halfDepth = s.outline.halfDepth;
}

// ---------------------------------------------------------------------------------------------
// [sweep]
//
// Box2D tests trigger overlaps only at the poses between steps, and a fast body can leap over a
// thin trigger. For each body that moved further than half its thinnest side, the path between
// its two poses is cast against the triggers near it (or, for a trigger body, against anything
// near it). A pair that overlapped at the start pose was handled by Box2D in this step, and one
// that overlaps at the end pose will be in the next; what is left began and ended in between.

void PhysicsWorld::Impl::sweepFastBodies() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body& b = bodies[i];
        if (!b.fast) continue;
        const b2Vec2 move = b.body->GetPosition() - b.start.p;
        for (b2Fixture* f = b.body->GetFixtureList(); f; f = f->GetNext())
            sweepFixture(i, *f, move);
    }
}

void PhysicsWorld::Impl::sweepFixture(std::size_t bodyIndex, b2Fixture& fixture, b2Vec2 move) {
    const Body& self = bodies[bodyIndex];
    const b2Shape& shape = *fixture.GetShape();
    b2Transform moved = self.start;
    moved.p += move;
    b2AABB from, to, path;
    shape.ComputeAABB(&from, self.start, 0);
    shape.ComputeAABB(&to, moved, 0);
    path.Combine(from, to);
    query(path);
    Collider* mine = colliderOf(&fixture);
    for (b2Fixture* other : found) {
        b2Body* otherBody = other->GetBody();
        if (otherBody == self.body || !(fixture.IsSensor() || other->IsSensor())) continue;
        Collider* theirs = colliderOf(other);
        if (ignoring(*mine, *theirs)) continue;
        const Body* them = slotOf(otherBody);
        // Two fast bodies: the first of them checks the pair, on their relative motion.
        if (them && them->fast && them < &self) continue;
        const b2Transform otherEnd = otherBody->GetTransform();
        const b2Transform otherStart = them ? them->start : otherEnd;
        const b2Shape& otherShape = *other->GetShape();
        b2AABB atStart, atEnd, swept;
        otherShape.ComputeAABB(&atStart, otherStart, 0);
        otherShape.ComputeAABB(&atEnd, otherEnd, 0);
        swept.Combine(atStart, atEnd);
        if (!b2TestOverlap(swept, path)) continue;  // only the broad phase's margin reached it
        b2ShapeCastInput input;
        input.proxyA.Set(&otherShape, 0);
        input.proxyB.Set(&shape, 0);
        input.transformA = otherStart;
        input.transformB = self.start;
        input.translationB = move - (otherEnd.p - otherStart.p);
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input)) continue;
        if (b2TestOverlap(&shape, 0, &otherShape, 0, self.start, otherStart)) continue;
        if (b2TestOverlap(&shape, 0, &otherShape, 0, self.body->GetTransform(), otherEnd)) continue;
        began.push_back({.a = Ref<Collider>(mine), .b = Ref<Collider>(theirs), .trigger = true});
    }
}

const PhysicsWorld::Impl::Body* PhysicsWorld::Impl::slotOf(b2Body* body) const {
    auto* rb = reinterpret_cast<Rigidbody*>(body->GetUserData().pointer);
    return rb ? &bodies[rb->slot_] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// [contacts]

bool PhysicsWorld::Impl::ignoring(const Collider& a, const Collider& b) const {
    const auto& list = shapes[a.slot_].ignored;
    return std::find(list.begin(), list.end(), &b) != list.end();
}

void PhysicsWorld::Impl::setIgnored(Collider& a, Collider& b, bool ignore) {
    if (ignoring(a, b) == ignore) return;
    if (ignore) {
        shapes[a.slot_].ignored.push_back(&b);
        shapes[b.slot_].ignored.push_back(&a);
    } else {
        std::erase(shapes[a.slot_].ignored, &b);
        std::erase(shapes[b.slot_].ignored, &a);
    }
    // Box2D looks at the pair again in its next step: a touching contact ends, a filtered pair
    // may meet.
    for (const Collider* c : {&a, &b}) {
        Shape& s = shapes[c->slot_];
        tagFixture(s);
        if (s.fixture) s.fixture->Refilter();
    }
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Began e{.a = Ref<Collider>(colliderOf(fa)),
            .b = Ref<Collider>(colliderOf(fb)),
            .trigger = fa->IsSensor() || fb->IsSensor()};
    if (!e.trigger) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = manifold.points[i];
            e.separations[i] = manifold.separations[i];
        }
        e.normal = manifold.normal;
        e.velocityA = fa->GetBody()->GetLinearVelocity();
        e.velocityB = fb->GetBody()->GetLinearVelocity();
    }
    began.push_back(std::move(e));
}

// Worked out again only when the object's components change. A listener that arrives makes
// Box2D look at the collider's pairs again, so that one touching already begins.
void PhysicsWorld::Impl::noticeListeners(Shape& s, std::size_t components) {
    if (components == s.componentsSeen) return;
    const auto& all = s.collider->gameObject().components();
    s.componentsSeen = all.size();
    const bool heard = std::any_of(all.begin(), all.end(), [](const auto& c) {
        const auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
        return behaviour && behaviour->hearsContacts();
    });
    if (heard && !s.heard && s.fixture) s.fixture->Refilter();
    s.heard = heard;
    tagFixture(s);
}

void PhysicsWorld::Impl::tagFixture(Shape& s) {
    if (!s.fixture) return;
    s.fixture->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(s.collider) |
                                       (s.heard ? kHeardBit : 0) |
                                       (s.ignored.empty() ? 0 : kIgnoresBit);
}

// A pair of triggers only raises events: with nobody on either side to hear them, Box2D would
// test their overlap every step for nothing (bubbles among bubbles, the pointer's backdrop).
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const std::uintptr_t tagsA = a->GetUserData().pointer & kTagBits;
    const std::uintptr_t tagsB = b->GetUserData().pointer & kTagBits;
    const bool triggers = a->IsSensor() || b->IsSensor();
    if (triggers && !((tagsA | tagsB) & kHeardBit)) return false;
    // Ignoring is mutual, so one side's list is enough.
    return !(tagsA & kIgnoresBit) || !ignoring(*colliderOf(a), *colliderOf(b));
}

bool PhysicsWorld::Impl::ReportFixture(b2Fixture* fixture) {
    found.push_back(fixture);
    return true;
}

void PhysicsWorld::Impl::query(const b2AABB& box) {
    found.clear();
    world.QueryAABB(this, box);
}

// A behaviour may destroy, deactivate or disable things as it handles a contact; from then on
// neither side of a pair involving them hears of it.
//
// The pairs go out in the order their colliders were made, the older one of each hearing first:
// Box2D's own order follows its free lists, which depend on everything the world held before,
// so a round played again would hear the same contacts in another order.
void PhysicsWorld::Impl::deliverBegan() {
    for (Began& e : began) {
        if (!e.a || !e.b || e.a->serial() < e.b->serial()) continue;
        std::swap(e.a, e.b);
        std::swap(e.velocityA, e.velocityB);
        e.normal = -e.normal;
    }
    const auto older = [](const Began& x, const Began& y) {
        const auto key = [](const Began& e) {
            return std::pair(e.a ? e.a->serial() : 0, e.b ? e.b->serial() : 0);
        };
        return key(x) < key(y);
    };
    std::stable_sort(began.begin(), began.end(), older);
    for (std::size_t i = 0; i < began.size(); ++i) {
        deliver(began[i], true);
        deliver(began[i], false);
    }
    began.clear();
}

void PhysicsWorld::Impl::deliver(Began& e, bool toA) {
    const Ref<Collider>& self = toA ? e.a : e.b;
    const Ref<Collider>& other = toA ? e.b : e.a;
    if (!present(self.get()) || !present(other.get())) return;
    GameObject& object = self->gameObject();
    const std::size_t count = object.components().size();
    for (std::size_t k = 0; k < count; ++k) {
        if (!present(self.get()) || !present(other.get())) return;
        auto* behaviour = dynamic_cast<Behaviour*>(object.components()[k].get());
        if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
        if (e.trigger) {
            behaviour->onTriggerEnter(*other);
        } else {
            behaviour->onCollisionEnter(collisionFor(e, toA));
        }
    }
}

Collision PhysicsWorld::Impl::collisionFor(const Began& e, bool toA) const {
    Collider& other = toA ? *e.b : *e.a;
    const Collider& self = toA ? *e.a : *e.b;
    const b2Vec2 relative = toA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    const float towardsSelf = toA ? -1.0f : 1.0f;
    const float z = self.transform().position().z;
    Collision c{.collider = &other,
                .gameObject = &other.gameObject(),
                .rigidbody = other.attachedRigidbody(),
                .relativeVelocity = {relative.x, relative.y, 0},
                .pointCount = e.pointCount};
    for (int i = 0; i < e.pointCount; ++i) {
        c.points[i] = {{e.points[i].x, e.points[i].y, z},
                       {e.normal.x * towardsSelf, e.normal.y * towardsSelf, 0},
                       e.separations[i]};
    }
    return c;
}

// ---------------------------------------------------------------------------------------------

// As b2Island::Solve moves a free body: forces into the velocity, then damping, then the
// speed limit of one step, then the position.
std::vector<Vec2> PhysicsWorld::predictPath(const Rigidbody& body, Vec2 start, Vec2 velocity,
                                            int steps, bool gravity) const {
    const float h = Clock::kFixedStep;
    const b2Vec2 g = gravity ? impl_->world.GetGravity() : b2Vec2_zero;
    b2Vec2 p(start.x, start.y);
    b2Vec2 v(velocity.x, velocity.y);
    std::vector<Vec2> path;
    path.reserve(static_cast<std::size_t>(std::max(steps, 0)));
    for (int i = 0; i < steps; ++i) {
        v += h * g;
        v *= 1.0f / (1.0f + h * body.drag());
        const b2Vec2 move = h * v;
        if (b2Dot(move, move) > b2_maxTranslationSquared) v *= b2_maxTranslation / move.Length();
        p += h * v;
        path.push_back({p.x, p.y});
    }
    return path;
}

void PhysicsWorld::step(float dt) {
    claimPending();
    Impl& w = *impl_;
    w.prepareBodies(dt);
    w.prepareShapes();
    w.prepareWaitingBodies(dt);
    w.world.Step(dt, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    w.finishBodies();
    ++w.steps;
    w.sweepFastBodies();
    w.deliverBegan();
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    claimPending();
    if (a.world_ != this || b.world_ != this) {
        log::warn(
            "contacts between \"{}\" and \"{}\" cannot be ignored: they are not in the "
            "same physics world",
            a.gameObject().name(), b.gameObject().name());
        return;
    }
    if (&a != &b) impl_->setIgnored(a, b, ignore);
}

std::span<Collider* const> PhysicsWorld::collidersNear(Vec2 lo, Vec2 hi) {
    b2AABB box;
    box.lowerBound = {std::min(lo.x, hi.x), std::min(lo.y, hi.y)};
    box.upperBound = {std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
    impl_->query(box);
    impl_->near.clear();
    for (b2Fixture* f : impl_->found) impl_->near.push_back(colliderOf(f));
    return impl_->near;
}

}  // namespace qp

// ---------------------------------------------------------------------------------------------
// [timer]
//
// Box2D times every island it solves, for b2World::GetProfile, which nothing here reads. With no
// sleeping each free body is an island of its own: two clock reads per bubble per step, a sixth
// of a busy frame on a virtual machine. Box2D calls its timer through the dynamic linker, so
// these definitions, linked with the world that steps it, take the place of the library's own.
// The profile reads zero.

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0;
}
