/*
 * Checks when contacts are reported, to whom and with what data, for triggers and for solid boxes.
 * Objects made by the fixture carry a ContactLog that writes into one shared journal, so one
 * contact between two of them makes two entries, and counting entries counts contacts. The tests
 * steer bodies by setting their velocity and step the physics world directly, which makes it known
 * after how many steps two boxes overlap. Cases run in a loop clear both the journal and the
 * objects between rounds.
 */
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/box_collider.hpp"
#include "platform/clock.hpp"
#include "platform/collision.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

constexpr float h = Clock::kFixedStep;

// One contact as one side heard it: by is the object that heard, from the other one. The names are
// copies, so entries can still be compared after an object is destroyed. For a trigger the
// collision stays empty.
struct Heard {
    std::string by, from;
    bool trigger;
    Collision collision;
};

// Writes every contact its object hears into a journal shared by the test.
class ContactLog : public Cloneable<ContactLog, Behaviour> {
  public:
    explicit ContactLog(std::vector<Heard>* journal) : journal_(journal) {}
    void onTriggerEnter(Collider& other) override {
        journal_->push_back({gameObject().name(), other.gameObject().name(), true, {}});
    }
    void onCollisionEnter(const Collision& c) override {
        journal_->push_back({gameObject().name(), c.gameObject->name(), false, c});
    }

  private:
    std::vector<Heard>* journal_;
};

class PhysicsContactTest : public EngineTest {
  protected:
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_.physics().step(h);
    }
    // The log is part of every object made here, so both sides of a contact are heard. Tests that
    // need a silent object build it by hand.
    GameObject& thing(const char* name, Vec3 at, const BoxColliderDef& box) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(box);
        o.addComponent<ContactLog>(&journal);
        return o;
    }
    // A body flying straight at a constant speed, as a shot arrow does between hits.
    Rigidbody& flier(const char* name, Vec3 at, Vec3 velocity, const BoxColliderDef& box) {
        auto& rb = thing(name, at, box).addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        rb.setVelocity(velocity);
        return rb;
    }
    Collider& colliderOf(GameObject& o) { return *o.getComponent<BoxCollider>(); }
    std::vector<Heard> journal;
};

const BoxColliderDef kBubble{.size = {1, 1, 1}, .isTrigger = true};
const BoxColliderDef kArrow{.size = {0.5f, 0.1f, 0.1f}};

TEST_F(PhysicsContactTest, TriggerContactBeginsOncePerOverlapAndReachesBothObjects) {
    GameObject& bubble = thing("bubble", {0, 0, 0}, kBubble);
    Rigidbody& arrow = flier("arrow", {-2, 0, 0}, {1, 0, 0}, kArrow);
    // A hundred steps of 0.02 at speed 1 cover 2 units, from x = -2 to 0.
    steps(100);  // into the bubble and to its middle
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_TRUE(journal[0].trigger && journal[1].trigger);
    EXPECT_NE(journal[0].by, journal[1].by);
    EXPECT_EQ(journal[0].from, journal[1].by);

    // Scaling changes the shape while the arrow is inside it. The overlap has to live on through
    // that change, or the bubble would be entered a second time.
    bubble.transform().setLocalScale({1.5f, 1.5f, 1});  // a growing bubble is still the same one
    steps(100);                                         // out on the far side
    EXPECT_EQ(journal.size(), 2u);

    // The arrow has left completely at x = 2, so coming back to 0 is a new overlap and adds two
    // more entries.
    arrow.setVelocity({-1, 0, 0});
    steps(100);  // back in
    EXPECT_EQ(journal.size(), 4u);
}

// Handles no contact at all, while the class below overrides a single handler with an empty body:
// what counts is that the handler is there, not what it does.
class Quiet : public Cloneable<Quiet, Behaviour> {};
class HearsCollisions : public Cloneable<HearsCollisions, Behaviour> {
  public:
    void onCollisionEnter(const Collision&) override {}
};

TEST_F(PhysicsContactTest, ABehaviourHearsContactsWhenItsClassHandlesThem) {
    EXPECT_FALSE(Quiet().hearsContacts());
    EXPECT_TRUE(HearsCollisions().hearsContacts());
    EXPECT_TRUE(ContactLog(&journal).hearsContacts());
}

// Triggers nobody hears are left untested; a listener that arrives while they overlap still
// hears the overlap begin.
TEST_F(PhysicsContactTest, TriggersNobodyHearsBeginWhenAListenerArrives) {
    GameObject& still = scene().create("still");
    still.addComponent<BoxCollider>(kBubble);
    still.addComponent<Quiet>();
    GameObject& mover = scene().create("mover");
    mover.transform().setPosition({0.2f, 0, 0});
    mover.addComponent<BoxCollider>(kBubble);
    mover.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
    steps(5);
    ASSERT_TRUE(journal.empty());

    mover.addComponent<ContactLog>(&journal);
    steps(2);
    // One entry and not two, as the still object carries no log.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].by, "mover");
    EXPECT_EQ(journal[0].from, "still");
}

TEST_F(PhysicsContactTest, DisabledColliderHasNoContactsUntilEnabled) {
    GameObject& bubble = thing("bubble", {0, 0, 0}, kBubble);
    colliderOf(bubble).setEnabled(false);
    // Placed inside the bubble and not moving, so nothing but enabling the collider can begin the
    // contact.
    flier("arrow", {0, 0, 0}, {}, kArrow);
    steps(5);
    EXPECT_TRUE(journal.empty());
    colliderOf(bubble).setEnabled(true);
    steps(2);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsContactTest, IgnoredPairRaisesNoFurtherContacts) {
    for (const bool touchingFirst : {false, true}) {
        SCOPED_TRACE(touchingFirst ? "ignored while touching" : "ignored before meeting");
        journal.clear();
        GameObject& bubble = thing("bubble", {0, 0, 0}, kBubble);
        Rigidbody& arrow = flier("arrow", {-2, 0, 0}, {1, 0, 0}, kArrow);
        if (touchingFirst) steps(100);
        // Two entries if the arrow has already flown into the bubble, none if it is still outside.
        // What follows is measured against this number.
        const std::size_t before = journal.size();
        EXPECT_EQ(before, touchingFirst ? 2u : 0u);
        engine_.physics().ignoreCollision(colliderOf(bubble), colliderOf(arrow.gameObject()));
        // Each leg is 4 units. The arrow goes from -2 to 2, back and out again, or from 0 to 4, to
        // 0 and to 4. Either way it ends outside the bubble, so the contact after ignoring stops
        // is a fresh one.
        for (float v : {1.0f, -1.0f, 1.0f}) {  // through, back, and in again
            arrow.setVelocity({v, 0, 0});
            steps(200);
        }
        EXPECT_EQ(journal.size(), before);

        engine_.physics().ignoreCollision(colliderOf(bubble), colliderOf(arrow.gameObject()),
                                          false);
        arrow.setVelocity({-1, 0, 0});
        steps(200);
        EXPECT_EQ(journal.size(), before + 2) << "the pair meets again once no longer ignored";
        scene().destroy(bubble);
        scene().destroy(arrow.gameObject());
        frames(1);
    }
}

TEST_F(PhysicsContactTest, IgnoringASolidPairAtRestLetsItFallThrough) {
    GameObject& ground = thing("ground", {0, -0.5f, 0}, {.size = {10, 1, 1}});
    // The bottom of the box is at 0.25 - 0.25 = 0, exactly the top of the ground, so it rests from
    // the start.
    GameObject& box = thing("box", {0, 0.25f, 0}, {.size = {0.5f, 0.5f, 0.5f}});
    box.addComponent<Rigidbody>();
    steps(25);
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_NEAR(box.transform().position().y, 0.25f, 0.02f) << "resting on the ground";
    engine_.physics().ignoreCollision(colliderOf(ground), colliderOf(box));
    // Ignoring must also end the contact that already holds the box up. In 25 steps it then falls
    // about 1.27, from 0.25 to just below -1.
    steps(25);
    EXPECT_LT(box.transform().position().y, -1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(PhysicsContactTest, SolidContactBeginsWithItsContactPoints) {
    thing("ground", {0, -0.5f, 0}, {.size = {10, 1, 1}});
    GameObject& box = thing("box", {0, 1, 0}, {.size = {0.5f, 0.5f, 0.5f}});
    // Depth 4 is far outside the ground's depth of 1, yet they meet: contacts are found in x and y
    // alone. It also lets the z of a contact point tell which side heard it.
    box.transform().setPosition({0, 1, 4});
    box.addComponent<Rigidbody>();
    steps(50);
    ASSERT_EQ(journal.size(), 2u);
    const float fallSpeed = 2 * 9.81f * 0.75f;  // from 0.75 above the ground, squared
    // The speed at the landing is the root of 14.7, about 3.8, which is 0.077 units a step. The
    // contact can be found anywhere within that last step, so the points may lie that far from the
    // surface.
    const float oneStep = std::sqrt(fallSpeed) * h;
    for (const Heard& e : journal) {
        SCOPED_TRACE(e.by);
        EXPECT_FALSE(e.trigger);
        const bool isBox = e.by == "box";
        ASSERT_EQ(e.collision.pointCount, 2) << "a flat face meets a flat face";
        for (const ContactPoint& p : e.collision.contacts()) {
            EXPECT_NEAR(p.point.y, 0, oneStep);
            EXPECT_NEAR(p.point.x, 0, 0.25f + 1e-3f);
            // Each side gets the points at its own depth and a normal that points towards itself:
            // up for the box, down for the ground.
            EXPECT_EQ(p.point.z, isBox ? 4 : 0);
            EXPECT_NEAR(p.normal.y, isBox ? 1 : -1, 1e-5f);
        }
        // The body reported is the other side's. The ground has none, so the box hears null, and
        // the ground hears the box's body.
        EXPECT_EQ(e.collision.rigidbody, isBox ? nullptr : box.getComponent<Rigidbody>());
        // The velocity is the other object's as seen from the one that hears. To the falling box
        // the ground comes up, to the ground the box comes down.
        EXPECT_GT(e.collision.relativeVelocity.y * (isBox ? 1 : -1), 0) << "they closed in";
    }
}

// Leaves the scene, one way or another, at the first contact it hears of.
class LeaveOnContact : public Cloneable<LeaveOnContact, Behaviour> {
  public:
    explicit LeaveOnContact(bool destroy) : destroy_(destroy) {}
    void onTriggerEnter(Collider&) override {
        if (destroy_) {
            gameObject().scene().destroy(gameObject());
        } else {
            gameObject().setActive(false);
        }
    }

  private:
    bool destroy_;
};

TEST_F(PhysicsContactTest, ObjectThatLeavesDuringDispatchHearsAndCausesNoMore) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        journal.clear();
        // All three bubbles overlap the arrow from the start, so several contacts wait in the same
        // step when the first one makes the arrow leave.
        thing("bubble1", {0, 0, 0}, kBubble);
        thing("bubble2", {0.1f, 0, 0}, kBubble);
        thing("bubble3", {-0.1f, 0, 0}, kBubble);
        Rigidbody& arrow = flier("arrow", {0, 0, 0}, {}, kArrow);
        // Between two logs: the one after it must not hear what made the object leave.
        arrow.gameObject().addComponent<LeaveOnContact>(destroy);
        arrow.gameObject().addComponent<ContactLog>(&journal);
        steps(1);
        std::size_t arrowHeard = 0;
        // A bubble may hear the arrow before the arrow hears anything, so only the entries after
        // the arrow's own are searched for it. The count of 1 comes from the log added before
        // LeaveOnContact; the second log and the other bubbles add nothing.
        for (std::size_t i = 0; i < journal.size(); ++i) {
            if (journal[i].by != "arrow") continue;
            ++arrowHeard;
            for (std::size_t k = i + 1; k < journal.size(); ++k)
                EXPECT_NE(journal[k].from, "arrow") << "a contact from the arrow after it left";
        }
        EXPECT_EQ(arrowHeard, 1u);
        // Loads an empty scene, so no bubble or arrow is left for the next round.
        scene().load([](Scene&) {});
    }
}

struct FastCase {
    const char* what;
    float bubbleWidth;
    bool arrowIsTrigger;
    // Upward speed of the bubble. At 2 it rises 0.04 a step, about 0.24 by the time the arrow
    // crosses, and with a half height of 0.5 it is still in the arrow's way.
    float bubbleRise;
};

// At 50 units per second and 0.02 s steps the arrow moves 1 unit a step: the poses at which
// Box2D tests triggers straddle a thin bubble.
TEST_F(PhysicsContactTest, FastArrowDoesNotSkipAThinTrigger) {
    const FastCase cases[] = {
        {"thin bubble, solid arrow", 0.3f, false, 0},
        {"thin bubble, trigger arrow", 0.3f, true, 0},
        {"thin rising bubble", 0.3f, false, 2},
        {"wide bubble, met at the step poses as well", 3, false, 0},
    };
    for (const FastCase& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        GameObject& bubble =
            thing("bubble", {0, 0, 0}, {.size = {c.bubbleWidth, 1, 1}, .isTrigger = true});
        if (c.bubbleRise > 0) {
            auto& rise = bubble.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
            rise.setVelocity({0, c.bubbleRise, 0});
        }
        // Poses at x = ... -0.5, 0.5 ...: neither overlaps the 0.3 bubble.
        flier("arrow", {-5.5f, 0, 0}, {50, 0, 0},
              {.size = {0.2f, 0.05f, 0.05f}, .isTrigger = c.arrowIsTrigger});
        // Takes the arrow from -5.5 to 6.5. It crosses the centre between steps 5 and 6, where its
        // half width of 0.1 and the bubble's 0.15 do not bridge the 0.5 on either side.
        steps(12);
        // Exactly two also for the wide bubble, which is overlapped at several poses: a crossing
        // found along the path and an overlap found at a pose must count as one contact.
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_TRUE(journal[0].trigger);
        EXPECT_NE(journal[0].by, journal[1].by);
        scene().load([](Scene&) {});
    }
}

}  // namespace
}  // namespace qp
