#include <string>

#include "archery/arrow_controller.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "platform/camera.hpp"
#include "state/shared_state.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;

// The round's world as the game builds it: walls, boundary, ground, bow and camera together.
class RoundWorldTest : public SessionTest {
  protected:
    ArrowController& bow() { return *object("gameManager").getComponent<ArrowController>(); }
    Vec3 pixelFromBow(Vec2 offset) {
        const Vec3 world = bow().bow->transform().position() + Vec3{offset.x, offset.y, 0};
        return Camera::main(engine().scene())->worldToScreen(world);
    }
};

class RoundWorldAimTest : public RoundWorldTest, public ::testing::WithParamInterface<Vec2> {};

// Wherever the player aims, the arrow meets a wall soon and the bow is readied again.
TEST_P(RoundWorldAimTest, EveryArrowEndsAtAWallAndTheNextIsNocked) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n");
    Ref<GameObject> first = bow().arrow;
    const Vec3 at = pixelFromBow(GetParam());
    then("pointer-down " + std::to_string(at.x) + " " + std::to_string(at.y) +
         "\nwait 0.2\npointer-up\nwait 0.1\n");
    ASSERT_TRUE(ArrowController::arrowShot);
    then("wait 2.5\n");
    EXPECT_FALSE(first);
    EXPECT_TRUE(ArrowController::arrowSettled);
    EXPECT_EQ(bow().bow->childCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(RoundAims, RoundWorldAimTest,
                         ::testing::Values(Vec2{-3, 0}, Vec2{-2, -2}, Vec2{0, -3}, Vec2{3, 0},
                                           Vec2{-2, 2}, Vec2{0, 3}, Vec2{2, -2}));

TEST_F(RoundWorldTest, FullDrawBehindTheBowFitsInsideTheDrawingBounds) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n");
    for (const Vec2 behind : {Vec2{-3, 0}, Vec2{-2.12f, -2.12f}, Vec2{0, -3}, Vec2{0, 0}}) {
        const Vec3 p = pixelFromBow(behind);
        EXPECT_GT(p.x, 0) << behind.x << " " << behind.y;
        EXPECT_LT(p.x, ArrowController::kDrawMaxX);
        EXPECT_GT(p.y, ArrowController::kDrawMinY);
        EXPECT_LT(p.y, ArrowController::kDrawMaxY);
    }
}

// Nothing pops them, so they rise through the play area and leave it at the top.
TEST_F(RoundWorldTest, UnpoppedBubblesLeaveAtTheTopWithoutScoring) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 20\n");
    const auto& spawner = *object("gameManager").getComponent<BubbleSpawner>();
    EXPECT_GE(spawner.bubblesMade, 19);
    GameObject& live = object("Instantiate_Bubbles");
    EXPECT_LE(live.childCount(), 7);
    for (int i = 0; i < live.childCount(); ++i)
        EXPECT_LT(live.child(i)->transform().position().y, 9.5f);
    EXPECT_EQ(UI_ManagerFields::score, 0);
}

}  // namespace
}  // namespace qp
