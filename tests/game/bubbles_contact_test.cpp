/*
 * Builds small scenes of its own, with no game session, for two subjects: which tagged objects a
 * boundary or a ground removes on contact, and how a draggable object follows the pointer and gets
 * its state back. The contact tests place a body and let the physics run for some frames. The drag
 * tests call the pointer handlers directly, with world points turned into screen pixels, and some
 * then end the drag through the static methods of CollisionScript.
 */
#include <string>

#include "bubbles/collision_script.hpp"
#include "bubbles/collision_script_bound.hpp"
#include "bubbles/collision_script_drop.hpp"
#include "bubbles/drag.hpp"
#include "effects/bounce_effect.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/input.hpp"
#include "platform/pointer_event.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/tween_service.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Shared by the boundary and the ground tests; the same tag can have a different outcome in each.
struct TagCase {
    const char* tag;
    bool removed;
};

// A trigger boundary at the top of the world and a solid ground at its bottom.
class BubblesContactTest : public EngineTest {
  protected:
    void SetUp() override {
        scene().load([&](Scene& s) {
            GameObject& boundary = s.create("boundary");
            boundary.transform().setPosition({0, 10, 0});
            // As a trigger the boundary stops nothing, so a body it does not remove passes on
            // through. The ground is solid and holds up whatever it does not remove.
            boundary.addComponent<BoxCollider>(
                BoxColliderDef{.size = {20, 1, 1}, .isTrigger = true});
            boundary.addComponent<CollisionScript_Bound>();
            GameObject& ground = s.create("ground");
            ground.transform().setPosition({0, -5, 0});
            ground.addComponent<BoxCollider>(BoxColliderDef{.size = {20, 1, 1}});
            ground.addComponent<CollisionScript_Drop>();
        });
        frames(1);
    }
    // The definition and the trigger flag are left to the caller because the two suites need
    // opposite bodies: a weightless trigger that rises, and a solid box that falls under gravity.
    GameObject& body(const char* tag, Vec3 at, RigidbodyDef def, bool trigger) {
        GameObject& object = scene().create(tag);
        object.setTag(tag);
        object.transform().setPosition(at);
        object.addComponent<BoxCollider>(BoxColliderDef{.isTrigger = trigger});
        object.addComponent<Rigidbody>(def);
        return object;
    }
};

class BubblesBoundaryTest : public BubblesContactTest,
                            public ::testing::WithParamInterface<TagCase> {};

TEST_P(BubblesBoundaryTest, RemovesBubblesPoppedBubblesAndCoinsThatRiseIntoIt) {
    const TagCase c = GetParam();
    Ref<GameObject> riser = body(c.tag, {0, 8, 0}, {.useGravity = false}, true);
    // Gravity is off, so this speed carries the body up from y 8 to the boundary, whose lower edge
    // is at 9.5.
    riser->getComponent<Rigidbody>()->setVelocity({0, 4, 0});
    frames(30);
    // The reference turns empty once its object is destroyed, and that is how removal is seen here
    // and in the ground test.
    EXPECT_EQ(!riser, c.removed) << c.tag;
}

INSTANTIATE_TEST_SUITE_P(BubblesTags, BubblesBoundaryTest,
                         ::testing::Values(TagCase{"bubble", true}, TagCase{"coins", true},
                                           TagCase{"Poped_PowerUpBubble", true},
                                           TagCase{"Droped", false}, TagCase{"power_up", false},
                                           TagCase{"Untagged", false}));

class BubblesGroundTest : public BubblesContactTest,
                          public ::testing::WithParamInterface<TagCase> {};

TEST_P(BubblesGroundTest, RemovesDroppedCandiesAndCoinsThatStrikeIt) {
    const TagCase c = GetParam();
    Ref<GameObject> faller = body(c.tag, {0, -2, 0}, {}, false);
    frames(60);
    EXPECT_EQ(!faller, c.removed) << c.tag;
    if (!c.removed) {
        // The ground is centred on -5 and one unit high, so its top is at -4.5 and a box of one
        // unit rests with its centre at -4.
        EXPECT_NEAR(faller->transform().position().y, -4, 0.1) << "resting on it";
    }
}

// Coins are removed at both ends of the world, while a dropped candy goes only at the ground and a
// bubble only at the boundary.
INSTANTIATE_TEST_SUITE_P(BubblesTags, BubblesGroundTest,
                         ::testing::Values(TagCase{"Droped", true}, TagCase{"coins", true},
                                           TagCase{"bubble", false}, TagCase{"power_up", false}));

// A draggable object under a camera that shows 5 units either side of the origin.
class BubblesDragTest : public EngineTest {
  protected:
    void SetUp() override {
        scene().load([&](Scene& s) {
            GameObject& camera = s.create("Main Camera");
            camera.setTag("MainCamera");
            camera.transform().setPosition({0, 0, -10});
            camera.addComponent<Camera>().setOrthographicSize(5);
            hint = &s.create("Arrow");
            // Starts transparent, so an alpha of 1 later on can only come from a drag.
            hint->addComponent<SpriteRenderer>("pointer_arrow").setColor({1, 1, 1, 0});
        });
        frames(1);
    }
    // The new component is kept in the fixture's field, so a second call in one test would
    // redirect the later pointer events to the newer object. The sorting order of 3 is the value
    // the tests expect back after a drag.
    GameObject& draggable(const char* name, Vec3 at) {
        GameObject& object = scene().create(name);
        object.transform().setPosition(at);
        object.addComponent<SpriteRenderer>("sparkle").setSortingOrder(3);
        object.addComponent<BoxCollider>();
        drag = &object.addComponent<Drag>();
        return object;
    }
    static PointerEvent at(Vec2 pixel) { return {.position = pixel}; }
    // World point of a screen pixel: 1/60 unit a pixel, the origin at (512, 300).
    static Vec2 pixelOf(float x, float y) { return {512 + x * 60, 300 + y * 60}; }

    GameObject* hint = nullptr;
    Drag* drag = nullptr;
};

struct DragCase {
    const char* name;
    Vec2 to;        // world point the pointer moves to
    Vec3 expected;  // where the object ends
};

class BubblesDragPlacementTest : public BubblesDragTest,
                                 public ::testing::WithParamInterface<DragCase> {};

TEST_P(BubblesDragPlacementTest, ObjectFollowsThePointerKeepingItsGrip) {
    const DragCase c = GetParam();
    GameObject& object = draggable(c.name, {1, 4, 3});
    // The press is at x 1.5 and the object at 1, so the grip is half a unit and is kept through
    // the move: a pointer at -3 puts the object at -3.5. The object also starts at z 3 and must
    // end at 0.
    drag->onPointerDown(at(pixelOf(1.5f, 4)));  // half a unit right of its centre
    drag->onPointerDrag(at(pixelOf(c.to.x, c.to.y)));
    const Vec3 p = object.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4);
    EXPECT_EQ(p.z, 0);
}

// The same move is limited only for the name "shower". A pointer at 4 would put it at 3.5, but it
// stops at 2.55, and a y of 1 is raised to 3.16; a y of 4.9 passes unchanged. The box goes down to
// -4 freely.
INSTANTIATE_TEST_SUITE_P(BubblesNames, BubblesDragPlacementTest,
                         ::testing::Values(DragCase{"box", {-3, -4}, {-3.5f, -4, 0}},
                                           DragCase{"shower", {2, 4.5f}, {1.5f, 4.5f, 0}},
                                           DragCase{"shower", {4, 1}, {2.55f, 3.16f, 0}},
                                           DragCase{"shower", {-4, 4.9f}, {-2.55f, 4.9f, 0}}));

TEST_F(BubblesDragTest, EventsReachOnlyTheirListeners) {
    draggable("box", {});
    int downs = 0;
    int moves = 0;
    int ups = 0;
    drag->ActionDownEvent.subscribe([&] { ++downs; });
    const auto moveToken = drag->ActionMoveEvent.subscribe([&] { ++moves; });
    drag->ActionUpEvent.subscribe([&] { ++ups; });
    drag->onPointerDown(at(pixelOf(0, 0)));
    drag->onPointerDrag(at(pixelOf(1, 0)));
    // Unsubscribing between the two drags means the second must not be counted, so one move is
    // expected from two events.
    drag->ActionMoveEvent.unsubscribe(moveToken);
    drag->onPointerDrag(at(pixelOf(2, 0)));
    drag->onPointerUp(at(pixelOf(2, 0)));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(BubblesDragTest, ReleaseShowsTheSystemPointer) {
    draggable("box", {});
    // Hidden by hand first, since a pointer that was visible all along would prove nothing about
    // the release.
    engine_.input().setPointerVisible(false);
    drag->onPointerDown(at(pixelOf(0, 0)));
    drag->onPointerUp(at(pixelOf(0, 0)));
    EXPECT_TRUE(engine_.input().pointerVisible());
}

TEST_F(BubblesDragTest, BrushIsLiftedWithItsChildrenWhileDraggedAndPutBackAfter) {
    GameObject& brush = draggable("brush", {});
    auto* child = &scene().create("bristles", &brush).addComponent<SpriteRenderer>("sparkle");
    child->setSortingOrder(1);
    // Already running before the press, so the test can tell a tween that waits from one that was
    // never there.
    engine_.tweens().start(brush, {.kind = TweenKind::Scale, .to = {2, 2, 1}, .time = 1});
    drag->onPointerDown(at(pixelOf(0, 0)));
    // The brush goes up by 100, from 3 to 103. The child goes to 104, one above the brush, and not
    // to its own 1 plus 100, so its old order has to be remembered to be put back.
    EXPECT_EQ(brush.getComponent<SpriteRenderer>()->sortingOrder(), 103);
    EXPECT_EQ(child->sortingOrder(), 104);
    EXPECT_EQ(hint->getComponent<SpriteRenderer>()->color().a, 1);
    const Vec3 held = brush.transform().localScale();
    frames(10);
    EXPECT_EQ(brush.transform().localScale(), held) << "its tweens wait while it is dragged";
    drag->onPointerUp(at(pixelOf(0, 0)));
    EXPECT_EQ(brush.getComponent<SpriteRenderer>()->sortingOrder(), 3);
    EXPECT_EQ(child->sortingOrder(), 1);
    EXPECT_EQ(hint->getComponent<SpriteRenderer>()->color().a, 0);
    frames(10);
    // The scale changes again after the release, so the tween was only paused by the drag and not
    // ended.
    EXPECT_NE(brush.transform().localScale(), held);
}

TEST_F(BubblesDragTest, EndingADragPutsOrdersBackAndTakesTheDraggableStateAway) {
    GameObject& chip = draggable("chip1", {});
    chip.addComponent<BounceEffect>();
    auto* crumbs = &scene().create("crumbs", &chip).addComponent<SpriteRenderer>("sparkle");
    crumbs->setSortingOrder(1);
    // Begins the drag without a pointer event, so that there are raised sorting orders to put
    // back.
    drag->OnDownObject(&chip);
    frames(1);
    CollisionScript::DestroyDrag(&scene().create("plate"), &chip);
    // The removals are looked at only after another frame has run.
    frames(1);
    EXPECT_EQ(chip.getComponent<SpriteRenderer>()->sortingOrder(), 3);
    EXPECT_EQ(crumbs->sortingOrder(), 1);
    EXPECT_EQ(chip.getComponent<Drag>(), nullptr);
    EXPECT_EQ(chip.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(chip.getComponent<BounceEffect>(), nullptr);
    // Removing the bounce component is not enough; no tween may go on scaling the chip either.
    EXPECT_FALSE(engine_.tweens().isTweening(chip));
}

TEST_F(BubblesDragTest, ScrewdriverKeepsItsColliderAndAnObjectWithoutDragIsLeftAlone) {
    GameObject& screwdriver = draggable("screwdriver", {});
    // Both objects keep their collider, but for different reasons: the screwdriver loses its Drag
    // and is spared the rest, while this one has no Drag, so nothing is taken from it.
    GameObject& plain = scene().create("plain");
    plain.addComponent<BoxCollider>();
    CollisionScript::DestroyDraggingObjectDrag(&screwdriver);
    CollisionScript::DestroyDraggingObjectDrag(&plain);
    frames(1);
    EXPECT_EQ(screwdriver.getComponent<Drag>(), nullptr);
    EXPECT_NE(screwdriver.getComponent<BoxCollider>(), nullptr);
    EXPECT_NE(plain.getComponent<BoxCollider>(), nullptr);
}

TEST_F(BubblesDragTest, EndingADragWithoutItsColliderFlattensTheObject) {
    GameObject& chip = draggable("chip2", {});
    chip.addComponent<BounceEffect>();
    // Lets the bounce run for a frame, so that there is something to end.
    frames(1);
    // Here the Drag stays and the collider goes, and the depth of the scale drops to 0. The second
    // argument may be null.
    CollisionScript::DestroyDragWithOutBoxCollider(&chip, nullptr);
    frames(1);
    EXPECT_EQ(chip.transform().localScale(), (Vec3{1, 1, 0}));
    EXPECT_EQ(chip.getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(chip.getComponent<BounceEffect>(), nullptr);
    EXPECT_NE(chip.getComponent<Drag>(), nullptr);
    EXPECT_FALSE(engine_.tweens().isTweening(chip));
}

}  // namespace
}  // namespace qp
