/*
 * Checks that world poses stay right when something above an object in its chain changes. Each
 * table case gets a newly built chain, reads the leaf's pose, applies its change and reads the
 * leaf again; the first read must come before the change for an outdated pose to show. A second
 * test compares a pose reached through earlier reads and changes with that of a new copy of the
 * same tree.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// root (10,0,0) > mid (1,0,0), a quarter turn, scale 2 > leaf (1,0,0): the leaf is at (11,2,0).
// `other` (0,5,0) stands apart, a parent to move things to.
struct Chain {
    GameObject* root;
    GameObject* mid;
    GameObject* leaf;
    GameObject* other;
};

struct PoseCase {
    std::string name;
    std::function<void(Chain&)> change;
    Vec3 leafPosition;
    float leafScaleX;
};

// Every change is made after the whole chain's poses were read, so a pose kept from before the
// change would show; reads in between leave some poses fresh and others not.
const std::vector<PoseCase> kPoseCases = {
    {"root moved",
     [](Chain& c) {
         c.root->transform().setLocalPosition({20, 0, 0});
     },
     {21, 2, 0},
     2},
    {"middle turned back",
     [](Chain& c) {
         // Without the turn the leaf lies along x: 10 + 1 + 2 * 1 = 13.
         c.mid->transform().setLocalEulerAngles({0, 0, 0});
     },
     {13, 0, 0},
     2},
    {"middle scaled",
     [](Chain& c) {
         c.mid->transform().setLocalScale({3, 3, 1});
     },
     {11, 3, 0},
     3},
    {"root turned through its world rotation",
     [](Chain& c) {
         // The middle swings to (10,1,0) and its own quarter turn adds up to a half turn, so the
         // leaf's offset of 2 points back along x: 10 - 2 = 8.
         c.root->transform().setRotation(Quat::axisAngle({0, 0, 1}, 90));
     },
     {8, 1, 0},
     2},
    {"middle placed by its world position",
     [](Chain& c) {
         c.mid->transform().setPosition({0, 0, 0});
     },
     {0, 2, 0},
     2},
    {"middle read between two changes above the leaf",
     [](Chain& c) {
         // The read below brings the middle up to date while the leaf is still outdated, so the
         // root's move must reach the leaf through a middle that was fresh again.
         c.mid->transform().setLocalScale({3, 3, 1});
         (void)c.mid->transform().position();
         c.root->transform().setLocalPosition({0, 0, 0});
     },
     {1, 3, 0},
     3},
    {"root read between two of its moves",
     [](Chain& c) {
         c.root->transform().setLocalPosition({20, 0, 0});
         (void)c.root->transform().position();
         c.root->transform().setLocalPosition({30, 0, 0});
     },
     {31, 2, 0},
     2},
    {"leaf moved up to the root",
     [](Chain& c) { c.leaf->setParent(c.root, false); },
     {11, 0, 0},
     1},
    {"middle taken out of the tree",
     [](Chain& c) { c.mid->setParent(nullptr, false); },
     {1, 2, 0},
     2},
    {"root moved under another",
     [](Chain& c) { c.root->setParent(c.other, false); },
     {11, 7, 0},
     2},
    {"middle moved under another",
     [](Chain& c) { c.mid->setParent(c.other, false); },
     {1, 7, 0},
     2},
    {"new parent moved after the move",
     [](Chain& c) {
         // The middle keeps its local (1,0,0) and stands at (1,5,0) under `other`, with the leaf
         // at (1,7,0); moving `other` to the origin then takes 5 off y.
         c.mid->setParent(c.other, false);
         (void)c.leaf->transform().position();
         c.other->transform().setLocalPosition({0, 0, 0});
     },
     {1, 2, 0},
     2},
};

class TransformPoseTest : public EngineTest {
  protected:
    Chain build() {
        Chain c{};
        scene().load([&](Scene& s) {
            c.root = &s.create("root");
            c.root->transform().setLocalPosition({10, 0, 0});
            c.mid = &s.create("mid", c.root);
            c.mid->transform().setLocalPosition({1, 0, 0});
            c.mid->transform().setLocalEulerAngles({0, 0, 90});
            c.mid->transform().setLocalScale({2, 2, 1});
            c.leaf = &s.create("leaf", c.mid);
            c.leaf->transform().setLocalPosition({1, 0, 0});
            c.other = &s.create("other");
            c.other->transform().setLocalPosition({0, 5, 0});
        });
        return c;
    }
};

TEST_F(TransformPoseTest, WorldPosesFollowEveryChangeAboveThem) {
    for (const PoseCase& pc : kPoseCases) {
        SCOPED_TRACE(pc.name);
        Chain c = build();
        const Vec3 before = c.leaf->transform().position();
        ASSERT_NEAR(before.x, 11, 1e-5);
        ASSERT_NEAR(before.y, 2, 1e-5);
        pc.change(c);
        const Vec3 after = c.leaf->transform().position();
        EXPECT_NEAR(after.x, pc.leafPosition.x, 1e-5);
        EXPECT_NEAR(after.y, pc.leafPosition.y, 1e-5);
        EXPECT_NEAR(after.z, pc.leafPosition.z, 1e-5);
        EXPECT_NEAR(c.leaf->transform().lossyScale().x, pc.leafScaleX, 1e-5);
    }
}

// A pose worked out through the chain is the one the chain gives when nothing was kept: the
// same object built afresh, with the same local values, lands on the same bits.
TEST_F(TransformPoseTest, KeptPoseIsTheOneWorkedOutAfresh) {
    Chain c = build();
    (void)c.leaf->transform().position();
    // These changes come after the read above, so the leaf's next pose has to be worked out from
    // the new values and not taken from that read.
    c.root->transform().setLocalEulerAngles({0, 0, 33});
    c.mid->transform().setLocalScale({1.5f, 0.5f, 1});
    const Transform::WorldPose kept = c.leaf->transform().worldPose();
    const GameObject& fresh = scene().instantiate(*c.root);
    // child(0) of the copy is its middle and child(0) of that is its leaf, since each has a single
    // child here.
    const Transform::WorldPose cold = fresh.child(0)->child(0)->transform().worldPose();
    EXPECT_EQ(kept.position, cold.position);
    EXPECT_EQ(kept.scale, cold.scale);
    // Every turn in the chain is about z, so z and w are the parts of the quaternion that vary.
    EXPECT_EQ(kept.rotation.z, cold.rotation.z);
    EXPECT_EQ(kept.rotation.w, cold.rotation.w);
}

}  // namespace
}  // namespace qp
