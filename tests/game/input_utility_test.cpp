/*
 * Checks the static touch helpers of Utility in a small scene with one camera and boxes at known
 * world points. A test feeds finger events to the input, asks Utility about them and calls
 * endFrame to move on, without ticking the engine. Hit tests therefore need one physics step by
 * hand after the boxes are made. Utility keeps results between calls, such as the last position,
 * phase and delta, so the order of calls inside a test is part of what it checks.
 */
#include <functional>
#include <vector>

#include "input/utility.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/clock.hpp"
#include "platform/input.hpp"
#include "platform/physics_world.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Pixels to world units and back go through a float scale: equal to a few ulps.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A camera at z -10 showing 5 units above and below: 60 pixels a unit, (512, 300) at (0, 0).
class InputUtilityTest : public EngineTest {
  protected:
    InputUtilityTest() {
        // The test without a camera finds this object by the same name to switch it off.
        GameObject& eye = scene().create("Main Camera");
        eye.transform().setPosition({0, 0, -10});
        eye.addComponent<Camera>();
    }
    Input& input() { return engine_.input(); }
    // The scene owns the new object; the returned collider is a reference into it.
    BoxCollider& box(const char* name, Vec3 at, int layer, BoxColliderDef def = {}) {
        GameObject& o = scene().create(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o.addComponent<BoxCollider>(def);
    }
    // Runs a single physics step. Call it after the last box is made and before the first hit test
    // or overlap query.
    void placeColliders() { engine_.physics().step(Clock::kFixedStep); }
    // The inverse of what Utility computes, with y growing upwards in both systems. World (2, 1)
    // gives 512 + 120 = 632 and 300 + 60 = 360.
    static Vec2 pixelOf(Vec2 world) { return {512 + 60 * world.x, 300 + 60 * world.y}; }
};

// Fields stand in the order in which the test asks its questions, so a row such as {1, 0, 1, 1, 0,
// 1} reads from left to right. The defaulted comparison checks the six answers together.
struct HitAnswers {
    bool clickedFront, clickedBack, backCoversIt, backOnItsLayer, liftedOffFront, touched;
    friend bool operator==(const HitAnswers&, const HitAnswers&) = default;
};

// One step of a running sequence: feed changes the input, then the answers must equal expected.
// Fingers left down by a step are still down in the next.
struct HitFrame {
    const char* what;
    std::function<void(Input&)> feed;
    HitAnswers expected;
};

// Two colliders at one spot: "front" nearer the camera, so the point query answers it.
TEST_F(InputUtilityTest, HitTestsAnswerOnlyForOneFingerInTheRightPhase) {
    const BoxCollider& front = box("front", {2, 1, -1}, 1);
    const BoxCollider& back = box("back", {2, 1, 0}, 2);
    box("elsewhere", {-3, -2, 0}, 0);
    placeColliders();
    const Vec2 spot = pixelOf({2, 1});
    const Vec2 away = pixelOf({-3, -2});

    // These are consecutive frames, not independent cases, so moving a row changes the ones after
    // it. The first row puts a finger on both boxes: front wins the point query, while back
    // answers when asked whether it covers the point or when the mask holds just its layer. The
    // mouse rows expect six times false, because these helpers read touches and not the pointer.
    const std::vector<HitFrame> frames = {
        {"one finger down", [&](Input& in) { in.touchDown(1, spot); }, {1, 0, 1, 1, 0, 1}},
        {"the same finger held", [](Input&) {}, {0, 0, 0, 0, 0, 1}},
        {"the same finger lifted", [](Input& in) { in.touchUp(1); }, {0, 0, 0, 0, 1, 1}},
        {"nothing on the screen", [](Input&) {}, {0, 0, 0, 0, 0, 0}},
        {"two fingers down",
         [&](Input& in) {
             // Both fingers are on the spot, yet even isTouched is expected false: two fingers at
             // once count as no touch here.
             in.touchDown(2, spot);
             in.touchDown(3, spot);
         },
         {0, 0, 0, 0, 0, 0}},
        {"two fingers lifted",
         [](Input& in) {
             // Lifted together, they are still two touches in this frame, so neither counts as a
             // lift off front.
             in.touchUp(2);
             in.touchUp(3);
         },
         {0, 0, 0, 0, 0, 0}},
        {"gone", [](Input&) {}, {0, 0, 0, 0, 0, 0}},
        {"the mouse pressed", [&](Input& in) { in.pointerDown(spot); }, {0, 0, 0, 0, 0, 0}},
        {"the mouse released", [](Input& in) { in.pointerUp(); }, {0, 0, 0, 0, 0, 0}},
        {"a finger down on another collider",
         [&](Input& in) { in.touchDown(4, away); },
         {0, 0, 0, 0, 0, 1}},
        {"it moves onto the spot", [&](Input& in) { in.touchMove(4, spot); }, {0, 0, 0, 0, 0, 1}},
        {"it is cancelled there", [](Input& in) { in.touchCancel(4); }, {0, 0, 0, 0, 0, 1}},
    };
    for (const HitFrame& frame : frames) {
        SCOPED_TRACE(frame.what);
        frame.feed(input());
        // Braces evaluate from left to right, so isClickedUp_2D runs after the other hit tests and
        // its answer is the one left in Utility::status. The isTouched call after it leaves status
        // alone: a held finger gives touched true and status false.
        const HitAnswers answers{
            Utility::isClicked_2D(front),      Utility::isClicked_2D(back),
            Utility::isClicked_2D(back, true), Utility::isClicked_2Dlayer(back, 1 << 2),
            Utility::isClickedUp_2D(front),    Utility::isTouched(engine_)};
        EXPECT_EQ(answers, frame.expected);
        EXPECT_EQ(Utility::status, frame.expected.liftedOffFront) << "the latest answer is kept";
        // Ends the frame after the questions: a new touch becomes stationary and a lifted one
        // disappears. Calling it earlier would lose the phases under test.
        input().endFrame();
    }
}

// The pointer stays with the first finger down; a second finger lifted later is still where
// it was lifted.
TEST_F(InputUtilityTest, ALiftIsTestedWhereTheRemainingFingerIs) {
    const BoxCollider& target = box("target", {2, 1, 0}, 0);
    box("decoy", {-3, -2, 0}, 0);
    placeColliders();
    // The first finger rests on the decoy and the second on the target. A hit test that used the
    // pointer's place would look at the decoy and miss.
    input().touchDown(1, pixelOf({-3, -2}));
    input().endFrame();
    input().touchDown(2, pixelOf({2, 1}));
    input().endFrame();
    input().touchUp(1);
    input().endFrame();
    input().touchUp(2);
    // A finger lifted in this frame is still counted until endFrame, which is what lets the lift
    // be tested at all.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_TRUE(Utility::isClickedUp_2D(target));
}

TEST_F(InputUtilityTest, HitTestsWithoutACameraAnswerFalse) {
    const BoxCollider& target = box("target", {0, 0, 0}, 0);
    placeColliders();
    scene().find("Main Camera")->setActive(false);
    // The finger is right on the target, so the missing camera is what makes both answers false.
    input().touchDown(1, pixelOf({0, 0}));
    EXPECT_FALSE(Utility::isClicked_2D(target));
    EXPECT_FALSE(Utility::isClicked_2D(target, true));
}

TEST_F(InputUtilityTest, PositionsFollowTheSingleFingerAndKeepTheLastPlace) {
    input().touchDown(1, pixelOf({1, 2}));
    expectNear(Utility::getPositionVector2(engine_), {1, 2});
    EXPECT_TRUE(Utility::isTouchedDown(engine_));
    // The Vector3 form returns raw pixels, here 512 + 60 and 300 + 120. Its second argument picks
    // the phase: 0 answers in the first frame of a touch, 1 while it moves, and a phase that does
    // not match gives zero.
    EXPECT_EQ(Utility::getPositionVector3(engine_, 0), (Vec3{572, 420, 0}));
    input().endFrame();

    input().touchMove(1, pixelOf({-2, 0.5f}));
    expectNear(Utility::getPositionVector2(engine_), {-2, 0.5f});
    EXPECT_FALSE(Utility::isTouchedDown(engine_));
    EXPECT_EQ(Utility::getPositionVector3(engine_, 1), (Vec3{392, 330, 0}));
    EXPECT_EQ(Utility::getPositionVector3(engine_, 0), (Vec3{})) << "no longer the first frame";
    EXPECT_EQ(Utility::getPositionVector3(engine_, 2), (Vec3{}));
    input().touchUp(1);
    input().endFrame();

    // No finger is left, so this is the remembered place. It is compared exactly further down,
    // since a kept value must not change by even a rounding step.
    const Vec2 last = Utility::getPositionVector2(engine_);
    expectNear(last, {-2, 0.5f});
    EXPECT_EQ(Utility::getPositionVector3(engine_, 1), (Vec3{}));
    input().touchDown(2, pixelOf({3, 3}));
    input().touchDown(3, pixelOf({4, 4}));
    EXPECT_EQ(Utility::getPositionVector2(engine_), last) << "two fingers: kept";
}

TEST_F(InputUtilityTest, PhasesAreReadByIndexAndAMissingTouchReadsAsCanceled) {
    input().touchDown(1, {100, 100});
    input().endFrame();
    input().touchDown(2, {200, 200});
    // The index counts the touches present, oldest first here, and is not the finger's id: index 0
    // is finger 1, held since the frame before, and index 1 is finger 2.
    EXPECT_EQ(Utility::getTouched_Phase2D(engine_, 0), TouchPhase::Stationary);
    EXPECT_EQ(Utility::getTouched_Phase2D(engine_, 1), TouchPhase::Began);
    EXPECT_EQ(Utility::touchPhase, TouchPhase::Began);
    EXPECT_FALSE(Utility::isTouchedDown(engine_)) << "two fingers";
    EXPECT_EQ(Utility::getTouched_Phase2D(engine_, 2), TouchPhase::Canceled);
    // An index below zero is answered like one past the end, and the answer also replaces the
    // stored touchPhase.
    EXPECT_EQ(Utility::getTouched_Phase2D(engine_, -1), TouchPhase::Canceled);
    EXPECT_EQ(Utility::touchPhase, TouchPhase::Canceled);
}

TEST_F(InputUtilityTest, TheDeltaIsTheWorldMoveOfTheSameFingerSinceTheLastCall) {
    input().touchDown(1, pixelOf({0, 0}));
    // A first call has nothing to compare with and gives zero, but it records the place that the
    // next call measures from.
    EXPECT_EQ(Utility::getDeltaPositionVector2(engine_), (Vec2{}));
    input().endFrame();
    input().touchMove(1, pixelOf({1, -0.5f}));
    expectNear(Utility::getDeltaPositionVector2(engine_), {1, -0.5f});
    input().touchUp(1);
    input().endFrame();
    EXPECT_EQ(Utility::getDeltaPositionVector2(engine_), (Vec2{}));

    // A finger taking over from another has no earlier place: no jump from the other's.
    input().touchDown(2, pixelOf({3, 3}));
    EXPECT_EQ(Utility::getDeltaPositionVector2(engine_), (Vec2{}));
    input().endFrame();
    input().touchDown(3, pixelOf({-4, 1}));
    input().endFrame();
    // Finger 3 stays at (-4, 1) while the last recorded place is finger 2's (3, 3). Measured
    // across fingers, the delta would be (-7, -2); the change of finger must give zero.
    input().touchUp(2);
    input().endFrame();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(Utility::getDeltaPositionVector2(engine_), (Vec2{}));
    EXPECT_EQ(Utility::lastFingerDelta, (Vec2{}));
}

// The box is centred on the object's position with the half-size of the bounds, wherever the
// collider's own centre is.
TEST_F(InputUtilityTest, OverlapAreaIsCentredOnTheObjectNotOnItsBounds) {
    // The probe's half-size is 1, so the searched area runs from -1 to 1 in x around the object,
    // while the collider's own bounds run from 5 to 7. The first neighbour covers 0.8 to 1.0 and
    // is found only around the object. Separate layers let each query look for one neighbour and
    // keep the probe from finding itself.
    const BoxCollider& probe = box("probe", {0, 0, 0}, 1, {.size = {2, 2, 1}, .center = {6, 0, 0}});
    box("beside the object", {0.9f, 0, 0}, 2, {.size = {0.2f, 0.2f, 1}});
    box("beside the bounds", {7.5f, 0, 0}, 3, {.size = {0.2f, 0.2f, 1}});
    placeColliders();
    const Collider* beside = Utility::getCollider2DFromOverlapArea(probe, 1 << 2);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->gameObject().name(), "beside the object");
    EXPECT_EQ(Utility::getCollider2DFromOverlapArea(probe, 1 << 3), nullptr);
}

struct AspectCase {
    int x, y;
    Vec2 ratio;
};

TEST(InputAspectRatioTest, ScreenSizesGiveTheirSmallestWholeRatio) {
    // Matching is close, not exact: 1366 by 768 reduces to 683 by 384, but 233 by 131 is expected,
    // as the quotients 1.77865 and 1.77863 nearly agree. Zero width gives 0 to 1, while zero
    // height or a negative width gives 0 to 0.
    const AspectCase cases[] = {
        {1920, 1080, {16, 9}}, {1280, 720, {16, 9}},    {800, 480, {5, 3}},
        {1024, 768, {4, 3}},   {1440, 720, {2, 1}},     {2220, 1080, {37, 18}},
        {2340, 1080, {13, 6}}, {1366, 768, {233, 131}}, {0, 600, {0, 1}},
        {600, 0, {0, 0}},      {-4, 3, {0, 0}},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        EXPECT_EQ(Utility::GetAspectRatio(c.x, c.y), c.ratio);
    }
}

}  // namespace
}  // namespace qp
