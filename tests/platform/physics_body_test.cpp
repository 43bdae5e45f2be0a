/*
 * Checks rigid bodies against values worked out by hand: motion, force modes, constraints,
 * teleports, and which body a collider belongs to. The fixture builds objects with a box collider
 * and a body, and steps the physics world directly at the fixed step, so a test knows exactly how
 * many steps have passed. Removing components or destroying objects is followed by a run frame
 * before the next step is judged. Several tests loop over a table of cases in one scene and clear
 * each case away before the next.
 */
#include <cmath>
#include <vector>

#include "platform/box_collider.hpp"
#include "platform/clock.hpp"
#include "platform/constant_force.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

constexpr float h = Clock::kFixedStep;
constexpr float g = PhysicsWorld::kGravity;
// A hundredth of what one step changes: an off-by-one step, or another integrator, is far
// outside it.
constexpr float kShareOfAStep = 0.01f;

class PhysicsBodyTest : public EngineTest {
  protected:
    // Steps the physics world alone, without running a frame of the engine. Results are therefore
    // exact in the number of steps, but work done by a frame, such as clearing away what was
    // removed, needs frames(1) as well.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_.physics().step(h);
    }
    // The collider is added before the body, so the body has to pick up a collider that is already
    // there. BodyAddedLaterCarriesTheCollidersAlreadyThere covers the same order with steps in
    // between.
    GameObject& bodyObject(const RigidbodyDef& def, Vec3 at = {}) {
        GameObject& o = scene().create("body");
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>(def);
        return o;
    }
    Rigidbody& body(const RigidbodyDef& def, Vec3 at = {}) {
        return *bodyObject(def, at).getComponent<Rigidbody>();
    }
};

struct MotionCase {
    const char* what;
    RigidbodyDef def;
    Vec3 push;  // constant force
    float startSpeed;
    float velocity;       // expected after the steps, along the axis that moves
    float displacement;   // expected after the steps
    // Sets the tolerance for the velocity: the test allows a hundredth of this, so being one step
    // off fails.
    float changePerStep;  // of the velocity, near the end
};

// Semi-implicit steps: v(k) = v(k-1) + a h, then damped by 1 / (1 + h d); x(k) = x(k-1) + v(k) h.
TEST_F(PhysicsBodyTest, MovesAsTheDiscreteStepsPredict) {
    const int n = 50;
    const float nf = static_cast<float>(n);
    const float drag = 2;
    // What one step of drag leaves of the velocity. With h = 0.02 and drag 2 it is 1 / 1.04, about
    // 0.962, so after 50 steps a start speed of 10 has dropped to about 1.41.
    const float r = 1 / (1 + h * drag);
    const float v0 = 10;
    const float push = 3, mass = 2, a = push / mass;
    // The displacements are sums over the steps, not the continuous formulas. From rest, step k
    // moves k a h², and 1 + 2 + ... + 50 = 1275, so with h = 0.02 the way is 0.51 a where a t² / 2
    // would give 0.5 a. The damped way is the geometric sum v0 h (r + r² + ... + r^n).
    const MotionCase cases[] = {
        {"falls under gravity", {}, {}, 0, g * h * nf, g * h * h * nf * (nf + 1) / 2, g * h},
        {"damped",
         {.drag = drag, .useGravity = false},
         {},
         v0,
         v0 * std::pow(r, nf),
         v0 * h * r * (1 - std::pow(r, nf)) / (1 - r),
         v0 * std::pow(r, nf) * h * drag},
        {"pushed by a constant force",
         {.mass = mass, .useGravity = false},
         {0, push, 0},
         0,
         a * h * nf,
         a * h * h * nf * (nf + 1) / 2,
         a * h},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Gravity and the constant force act along y; the damped case has neither and moves along
        // x. Reading the wrong axis would compare with a component that stays 0.
        const bool vertical = c.def.useGravity || c.push.y != 0;
        GameObject& o = bodyObject(c.def, {0, 100, 3});
        o.addComponent<ConstantForce>(c.push);
        Rigidbody& rb = *o.getComponent<Rigidbody>();
        rb.setVelocity(vertical ? Vec3{0, c.startSpeed, 0} : Vec3{c.startSpeed, 0, 0});
        steps(n);
        const Vec3 v = rb.velocity();
        const Vec3 p = o.transform().position();
        EXPECT_NEAR(vertical ? v.y : v.x, c.velocity, kShareOfAStep * std::fabs(c.changePerStep));
        // The y position is taken relative to the start height of 100. The tolerance is a
        // hundredth of the way covered in the last step.
        EXPECT_NEAR(vertical ? p.y - 100 : p.x, c.displacement,
                    kShareOfAStep * std::fabs(c.velocity * h));
        EXPECT_EQ(p.z, 3) << "depth is not simulated";
        // The next case starts a body at the same place, so this one has to be out of the world
        // first.
        scene().destroy(o);
        frames(1);
    }
}

struct ForceCase {
    ForceMode mode;
    float mass;
    float velocityAfterOneStep;
};

TEST_F(PhysicsBodyTest, ForceModesChangeTheVelocityByTheirRule) {
    const float f = 4;
    // With f = 4, mass 2 and h = 0.02: Force gives 4 / 2 * 0.02 = 0.04, Acceleration ignores the
    // mass and gives 0.08, Impulse ignores the step and gives 2. VelocityChange ignores both, so
    // masses 2 and 5 give the same 4.
    const ForceCase cases[] = {
        {ForceMode::Force, 2, f / 2 * h},  {ForceMode::Acceleration, 2, f * h},
        {ForceMode::Impulse, 2, f / 2},    {ForceMode::VelocityChange, 2, f},
        {ForceMode::VelocityChange, 5, f},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass);
        // Straight after the body is added, as a shot adds one and pushes it in the same frame.
        Rigidbody& rb = body({.mass = c.mass, .useGravity = false});
        rb.addForce({f, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-5f);
        // No new force is added for this step. One that was kept would act again and, in Force
        // mode, bring 0.04 to 0.08.
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-5f) << "applied once only";
        scene().destroy(rb.gameObject());
        frames(1);
    }
}

struct ConstraintCase {
    int mask;
    bool movesX, movesY, turns;
};

TEST_F(PhysicsBodyTest, ConstraintMasksFreezeWhatTheyName) {
    // The bits add up: 120 is 56 plus 64, and that 64 is what freezes the z rotation.
    const ConstraintCase cases[] = {
        {56, true, true, true},    // z position and x, y rotations: a planar body moves freely
        {120, true, true, false},  // and the z rotation too
        {RigidbodyConstraints::kFreezePositionX, false, true, true},
        {RigidbodyConstraints::kFreezePositionY, true, false, true},
        {RigidbodyConstraints::kFreezeAll, false, false, false},
    };
    const int n = 10;
    const Vec3 v{3, 4, 0};
    const float spin = 2;
    for (const ConstraintCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask);
        // Angular drag is set to 0 so that the spin stays constant and the angle can be predicted
        // as spin times time.
        Rigidbody& rb =
            body({.angularDrag = 0, .useGravity = false, .constraints = c.mask}, {1, 2, 5});
        Transform& t = rb.transform();
        t.setEulerAngles({0, 0, 30});
        rb.setVelocity(v);
        rb.setAngularVelocity({0, 0, spin});
        steps(n);
        const Vec3 p = t.position();
        // The time that passes, 0.2 s for ten steps of 0.02. A free body goes from x = 1 to 1.6
        // and from y = 2 to 2.8, and turns by 0.4 radians.
        const float travel = h * static_cast<float>(n);
        EXPECT_NEAR(p.x, c.movesX ? 1 + v.x * travel : 1, 1e-4f);
        EXPECT_NEAR(p.y, c.movesY ? 2 + v.y * travel : 2, 1e-4f);
        EXPECT_EQ(p.z, 5);
        // The turned x axis gives the angle about z. From 30 degrees the body reaches about 53,
        // far from where atan2 wraps, so the plain difference is the turn.
        const Vec3 x = t.rotation().rotate({1, 0, 0});
        const float turned = std::atan2(x.y, x.x) - 30 * kDegToRad;
        EXPECT_NEAR(turned, c.turns ? spin * travel : 0, 1e-4f);
        const Vec3 forward = t.rotation().rotate({0, 0, 1});
        EXPECT_NEAR(forward.z, 1, 1e-6f) << "turns about z only";
        scene().destroy(rb.gameObject());
        frames(1);
    }
}

TEST_F(PhysicsBodyTest, TransformMovedByGameCodeTeleportsTheBodyKeepingItsVelocity) {
    Rigidbody& rb = body({.useGravity = false});
    rb.setVelocity({1, 0, 0});
    steps(5);
    // The next step takes the new position first and then moves on with the old velocity: 10 + 1 *
    // 0.02 in x. The jump itself must not be turned into speed.
    rb.transform().setPosition({10, 10, 2});
    steps(1);
    const Vec3 p = rb.transform().position();
    EXPECT_NEAR(p.x, 10 + h, 1e-5f);
    EXPECT_NEAR(p.y, 10, 1e-5f);
    EXPECT_EQ(p.z, 2);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-6f);
}

TEST_F(PhysicsBodyTest, KinematicBodyGoesOnlyWhereItsTransformIsPut) {
    Rigidbody& rb = body({.isKinematic = true}, {0, 5, 0});
    // Both the velocity and the force would move a dynamic body. Here neither may, and the
    // position is compared exactly because nothing should have been computed on it.
    rb.setVelocity({3, 0, 0});
    rb.addForce({0, 100, 0});
    steps(10);
    EXPECT_EQ(rb.transform().position(), (Vec3{0, 5, 0}));
    rb.transform().setPosition({4, 4, 0});
    steps(1);
    EXPECT_EQ(rb.transform().position(), (Vec3{4, 4, 0}));
}

TEST_F(PhysicsBodyTest, ColliderOnAChildIsCarriedByTheParentsBody) {
    Rigidbody& rb = body({}, {0, 10, 0});
    // The child has no body of its own, so its collider belongs to the body of its parent and
    // keeps its offset of 2 while the parent falls.
    GameObject& child = scene().create("child", &rb.gameObject());
    child.transform().setLocalPosition({2, 0, 0});
    auto& collider = child.addComponent<BoxCollider>();
    steps(50);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    const Vec3 parent = rb.transform().position();
    const PlacedShape& placed = collider.placedShape();
    ASSERT_TRUE(placed.inWorld);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the box.
    const Vec2 centre = (placed.corners[0] + placed.corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, parent.x + 2, 1e-4f);
    EXPECT_NEAR(centre.y, parent.y, 1e-4f);
    // Gravity is negative. Fifty steps fall 0.51 g where the bound asks for more than 0.5 g, so a
    // single missing step already fails.
    EXPECT_LT(parent.y, 10 + g * 0.5f) << "the body still falls";
}

// As a classic arrow gets its body only when it is shot.
TEST_F(PhysicsBodyTest, BodyAddedLaterCarriesTheCollidersAlreadyThere) {
    GameObject& arrow = scene().create("arrow");
    auto& collider = arrow.addComponent<BoxCollider>();
    // Lets the collider enter the world as a static one before there is a body, so that adding the
    // body has to move it over.
    steps(2);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);

    auto& rb = arrow.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    rb.addForce({10, 0, 0}, ForceMode::VelocityChange);
    steps(10);
    EXPECT_EQ(collider.attachedRigidbody(), &rb);
    // Ten steps of 0.02 at speed 10 make 2 units. The placed shape has to show the same 2, or
    // contacts would be tested where the arrow no longer is.
    EXPECT_NEAR(arrow.transform().position().x, 10 * h * 10, 1e-4f);
    const PlacedShape& placed = collider.placedShape();
    EXPECT_NEAR((placed.corners[0].x + placed.corners[2].x) / 2, 10 * h * 10, 1e-4f);

    arrow.removeComponent(rb);
    // The frame clears the removed body away and the step then places the collider anew without
    // one.
    frames(1);
    steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    ASSERT_TRUE(collider.placedShape().inWorld) << "static again, where the object was left";
    EXPECT_NEAR((placed.corners[0].x + placed.corners[2].x) / 2, arrow.transform().position().x,
                1e-4f);
}

// Bodies leave in any order; the ones that stay keep carrying their own colliders, their
// children's and their forces, wherever their slots moved to.
TEST_F(PhysicsBodyTest, BodiesRemovedInAnyOrderLeaveTheOthersWhole) {
    constexpr int kBodies = 5;
    std::vector<Rigidbody*> bodies;
    std::vector<BoxCollider*> children;
    for (int i = 0; i < kBodies; ++i) {
        GameObject& o =
            bodyObject(RigidbodyDef{.useGravity = false}, {static_cast<float>(i) * 5, 0, 0});
        o.addComponent<ConstantForce>(Vec3{0, 1, 0});
        GameObject& child = scene().create("child", &o);
        child.transform().setLocalPosition({0, 2, 0});
        children.push_back(&child.addComponent<BoxCollider>());
        bodies.push_back(o.getComponent<Rigidbody>());
    }
    steps(1);
    std::vector<float> before;
    for (Rigidbody* rb : bodies) before.push_back(rb->transform().position().y);
    // Removes from the middle, near the end and the front, so bodies 2 and 4 must survive their
    // neighbours going on either side.
    for (const int gone : {1, 3, 0}) {
        bodies[static_cast<std::size_t>(gone)]->gameObject().removeComponent(
            *bodies[static_cast<std::size_t>(gone)]);
    }
    frames(1);
    steps(20);
    for (int i = 0; i < kBodies; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The collider on the child and the one on the parent are both checked, as each has to
        // follow the body's new slot.
        GameObject& o = *children[at]->gameObject().parent();
        const bool stays = i == 2 || i == 4;
        EXPECT_EQ(children[at]->attachedRigidbody(), stays ? bodies[at] : nullptr) << i;
        EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody() != nullptr, stays) << i;
        // Over the 20 steps a body of mass 1 pushed by 1 rises about 0.09, clear of the 0.05
        // bound. Without a body the object may not move at all, even though only the body was
        // removed and not its ConstantForce.
        const float risen = o.transform().position().y - before[at];
        if (stays) {
            EXPECT_GT(risen, 0.05f) << "body " << i << " is still pushed";
        } else {
            EXPECT_EQ(risen, 0) << "body " << i << " has gone";
        }
        EXPECT_TRUE(children[at]->placedShape().inWorld) << i;
    }
}

// Forces on one body are summed in the order of the world's list of forces, as a replay needs:
// letting one go moves the world's last force into its place. Of 1e8, 1 and -1e8, float sums
// keep the 1 only when the two large ones meet first.
TEST_F(PhysicsBodyTest, SeveralForcesOnABodyAreSummedInTheWorldsOrder) {
    GameObject& o = bodyObject(RigidbodyDef{.useGravity = false});
    ConstantForce& first = o.addComponent<ConstantForce>(Vec3{0, 5, 0});
    // The list is now 5, 1e8, 1, -1e8. Letting the 5 go moves the last one forward: -1e8, 1e8, 1,
    // which sums to 1. Kept in the order 1e8, 1, -1e8 the sum would be 0, because floats near 1e8
    // are 8 apart and the 1 is lost.
    for (const float push : {1e8f, 1.0f, -1e8f}) o.addComponent<ConstantForce>(Vec3{0, push, 0});
    steps(1);
    o.removeComponent(first);
    frames(1);
    Rigidbody& rb = *o.getComponent<Rigidbody>();
    // Clears what the first step left behind, so that only the sum in the new order is measured.
    rb.setVelocity({});
    steps(1);
    EXPECT_FLOAT_EQ(rb.velocity().y, h) << "-1e8 now comes first in the world's list";
}

// One force alone on a body is read from the body's own slot, several from its list: each push
// lasts exactly as long as its force, however the body goes from one to several and back.
TEST_F(PhysicsBodyTest, ForcesPushExactlyWhileTheyAreThere) {
    GameObject& o = bodyObject(RigidbodyDef{.useGravity = false});
    Rigidbody& rb = *o.getComponent<Rigidbody>();
    // Starts from rest each time, so the velocity after one step is the sum of the forces times h,
    // the mass being 1 by default. A force left over from an earlier stage shows up as an extra
    // part.
    auto expectPush = [&](Vec3 force, const char* what) {
        rb.setVelocity({});
        steps(1);
        EXPECT_NEAR(rb.velocity().x, force.x * h, 1e-6f) << what;
        EXPECT_NEAR(rb.velocity().y, force.y * h, 1e-6f) << what;
    };
    ConstantForce& first = o.addComponent<ConstantForce>(Vec3{1, 0, 0});
    expectPush({1, 0, 0}, "one force");
    ConstantForce& second = o.addComponent<ConstantForce>(Vec3{0, 2, 0});
    expectPush({1, 2, 0}, "two forces");
    o.removeComponent(first);
    frames(1);
    expectPush({0, 2, 0}, "the one left pushes alone");
    o.removeComponent(second);
    frames(1);
    expectPush({0, 0, 0}, "a force let go pushes no more");
    ConstantForce& third = o.addComponent<ConstantForce>(Vec3{-3, 0, 0});
    expectPush({-3, 0, 0}, "a new force alone");
    // Takes effect at the very next step; unlike a removal, it is not given a frame in between.
    third.setEnabled(false);
    expectPush({0, 0, 0}, "switched off");
}

TEST_F(PhysicsBodyTest, BadValuesAreRefusedAndTheOldOnesKept) {
    Rigidbody& rb = body({.mass = 2});
    rb.setMass(0);
    // A NaN fails every ordered comparison, so a check that only looks for values at or below 0
    // would let it in.
    rb.setMass(std::nanf(""));
    rb.setDrag(-1);
    EXPECT_EQ(rb.mass(), 2);
    EXPECT_EQ(rb.drag(), 0);
    rb.setVelocity({std::nanf(""), 0, 0});
    steps(1);
    EXPECT_TRUE(std::isfinite(rb.velocity().x));
    // A transform moved by code normally teleports the body at the next step. This one must not,
    // as a NaN position would stay NaN in every later step.
    rb.transform().setPosition({std::nanf(""), 0, 0});
    steps(1);
    EXPECT_TRUE(std::isfinite(rb.transform().position().x))
        << "the body stayed and was written back";
}

}  // namespace
}  // namespace qp
