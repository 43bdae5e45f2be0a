#include <functional>
#include <memory>
#include <vector>

#include "platform/box_collider.hpp"
#include "platform/clock.hpp"
#include "platform/constant_force.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

constexpr float h = Clock::kFixedStep;
constexpr int kStepsBeforeTheChange = 5;
constexpr int kStepsAfterTheChange = 60;

// A body whose only collider is on its own object is made ready for a step in the world's first
// pass over bodies; any other body waits for the pass over colliders. This world steps one body,
// pushed, spinning and falling onto a floor (so that its mass and its outline both show), through
// one of the two: with `general`, a second collider, switched off, sits on the body's object,
// which keeps the body on the waiting path without changing what is simulated.
class Twin {
  public:
    explicit Twin(bool general) : engine_(test::testEngineConfig()), driver_(engine_) {
        GameObject& floor = engine_.scene().create("floor");
        floor.addComponent<BoxCollider>(BoxColliderDef{.size = {40, 1, 1}});
        body_ = &engine_.scene().create("body");
        body_->transform().setPosition({0, 1.6f, 0});
        body_->transform().setLocalEulerAngles({0, 0, 20});
        collider_ = &body_->addComponent<BoxCollider>();
        if (general) body_->addComponent<BoxCollider>(BoxColliderDef{.enabled = false});
        rigidbody_ = &body_->addComponent<Rigidbody>();
        body_->addComponent<ConstantForce>(Vec3{2, 0, 0});
        rigidbody_->setVelocity({3, 1, 0});
        rigidbody_->setAngularVelocity({0, 0, 4});
    }

    void step() { engine_.physics().step(h); }
    void frame() { driver_.stepFrames(1); }

    Scene& scene() { return engine_.scene(); }
    GameObject& body() { return *body_; }
    BoxCollider& collider() { return *collider_; }

    // Everything the step leaves on the body, to be compared exactly.
    std::vector<float> state() const {
        const Transform& t = body_->transform();
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        const Vec3 v = rigidbody_->velocity();
        return {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, rigidbody_->angularVelocity().z};
    }

  private:
    Engine engine_;
    HeadlessDriver driver_;
    GameObject* body_ = nullptr;
    BoxCollider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
};

struct Change {
    const char* what;
    std::function<void(Twin&)> make;
};

void addChildCollider(Twin& t, Vec3 at, Vec3 size) {
    GameObject& child = t.scene().create("child", &t.body());
    child.transform().setLocalPosition(at);
    child.addComponent<BoxCollider>(BoxColliderDef{.size = size});
}

// Each change is made between two steps, as game code makes it. Both paths must leave exactly
// the same bits: the first pass may take over only what its own body alone decides.
TEST(PhysicsSteadyBodyTest, ABodyWithOneColliderStepsAsOneWithMore) {
    const Change changes[] = {
        {"left alone", [](Twin&) {}},
        // The centre of mass moves, and a spinning body's velocity with it, in the same step.
        {"given a collider on a child",
         [](Twin& t) {
             addChildCollider(t, {1.5f, 0.3f, 0}, {1.5f, 1.2f, 1});
         }},
        {"its collider made larger",
         [](Twin& t) {
             t.collider().setSize({2, 1.5f, 1});
         }},
        {"its collider made a trigger", [](Twin& t) { t.collider().setTrigger(true); }},
        {"its collider switched off", [](Twin& t) { t.collider().setEnabled(false); }},
        {"scaled",
         [](Twin& t) {
             t.body().transform().setLocalScale({1.5f, 0.5f, 1});
         }},
        {"tilted about x",
         [](Twin& t) {
             t.body().transform().setLocalEulerAngles({50, 0, 20});
         }},
        {"switched off for a step",
         [](Twin& t) {
             t.body().setActive(false);
             t.step();
             t.body().setActive(true);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        auto steady = std::make_unique<Twin>(false);
        auto general = std::make_unique<Twin>(true);
        for (int i = 0; i < kStepsBeforeTheChange; ++i) {
            steady->step();
            general->step();
        }
        ASSERT_EQ(steady->state(), general->state());
        c.make(*steady);
        c.make(*general);
        for (int i = 0; i < kStepsAfterTheChange; ++i) {
            steady->step();
            general->step();
            ASSERT_EQ(steady->state(), general->state()) << "step " << i << " after the change";
        }
    }
}

}  // namespace
}  // namespace qp
