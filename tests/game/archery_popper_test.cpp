/*
 * Pops bubbles by calling TargetPopper directly, with no arrow involved, and follows what becomes
 * of their cargo: candies fall, coin packages fly to the counter and power-ups work for a time set
 * by their saved level. The pop helper fills a bubble, keeps it in a field and returns the cargo,
 * which the tests watch through a reference while it changes parent and is at last destroyed. A
 * level has to be set before the pop that should use it. Waits add up along a test, so changing
 * one shifts every later check against the lifetimes.
 */
#include <cmath>
#include <string>

#include "archery/target_hitter.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "effects/fast_rotate.hpp"
#include "effects/rotation.hpp"
#include "flow/ui_manager.hpp"
#include "platform/animator.hpp"
#include "platform/box_collider.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"
#include "state/prefs_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;
using UI = UI_ManagerFields;

constexpr const char* kBomb = "power_up (1)";
constexpr const char* kSword = "power_up (2)";
constexpr const char* kBlade = "power_up (3)";
constexpr const char* kSlowDown = "power_up (4)";

// A running time challenge, with the cargo of bubbles handed to the popper by hand.
class ArcheryPopperTest : public SessionTest {
  protected:
    void SetUp() override {
        play("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 0.5\n");
    }
    TargetPopper& popper() { return *object("gameManager").getComponent<TargetPopper>(); }
    // The level rises by one with each call, so level 4 takes four calls, while level 0 makes none
    // and leaves the saved value alone.
    static void setLevel(const char* powerUp, int level) {
        for (int i = 0; i < level; ++i) PrefsManager::SetPowerUp_Key(powerUp);
    }
    // Pops a still bubble at `at` carrying `cargo`, and hands back the cargo.
    Ref<GameObject> pop(const std::string& cargo, const char* tag, Vec3 at = {3, 1, 0}) {
        GameObject& bubble = engine().scene().instantiate(
            *object("gameManager").getComponent<BubbleSpawner>()->bubble,
            &object("Instantiate_Bubbles"));
        bubble.transform().setPosition(at);
        GameObject& inside = *bubble.child(0);
        inside.setName(cargo);
        inside.setTag(tag);
        bubble.setActive(true);
        // Kept so that a test can still look at the bubble after its cargo has left it.
        popped = &bubble;
        popper().popBubble(&bubble);
        // The cargo is moved to a new parent and not copied, so this reference stays good after
        // the pop.
        return &inside;
    }
    // Continues the running session, so waits add to the time already played.
    void wait(double seconds) { then("wait " + std::to_string(seconds) + "\n"); }
    static bool gone(const Ref<GameObject>& o) { return !o || o->destroyed(); }
    // The slow-down mark is shown and hidden through its alpha, 1 while it is on and 0 while it is
    // off.
    float markAlpha() { return object("slowDown").getComponent<UiImage>()->color().a; }

    Ref<GameObject> popped;
};

TEST_F(ArcheryPopperTest, CandyDropsScoresAndIsGoneOnceItReachesTheGround) {
    Ref<GameObject> candy = pop("candy (6)", "candies", {3, 1, 0});
    EXPECT_EQ(popped->tag(), "Poped_PowerUpBubble");
    EXPECT_TRUE(popped->getComponent<Animator>()->enabled()) << "the pop plays";
    EXPECT_EQ(candy->tag(), "Droped");
    EXPECT_EQ(candy->parent(), &object("Poped_Bubble"));
    EXPECT_EQ(candy->transform().position().z, -8);
    EXPECT_EQ(candy->getComponent<Rigidbody>()->constraints(), 120);
    EXPECT_NE(candy->getComponent<FastRotate>(), nullptr);
    EXPECT_EQ(UI::score, 5);
    // From y 1 the candy must be below 0 after half a second but not yet on the ground, which
    // shows that it falls and is not simply removed.
    wait(0.5);
    ASSERT_FALSE(gone(candy));
    EXPECT_LT(candy->transform().position().y, 0) << "falling";
    wait(1.5);
    EXPECT_TRUE(gone(candy)) << "the ground took it";
    // Checked a second time because reaching the ground must not pay the 5 points again.
    EXPECT_EQ(UI::score, 5);
}

TEST_F(ArcheryPopperTest, CoinPackagesPayThreeEachAndLeaveAfterTheirFlight) {
    // The saved total need not start at zero, so the payment is checked as a difference: two
    // packages at three coins each add 6.
    const float balance = PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key);
    Ref<GameObject> first = pop("coin_package", "coins", {1, -2, 0});
    Ref<GameObject> second = pop("coin_package", "coins", {5, 0, 0});
    EXPECT_EQ(UI::no_coins, 6);
    EXPECT_FLOAT_EQ(PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key), balance + 6);
    EXPECT_EQ(first->parent(), &object("Port_Coin"));
    EXPECT_EQ(first->transform().position().z, -8);
    // The flight takes about five seconds from either start: at 4.8 the first package is at the
    // counter, and by 5.1 both are gone.
    wait(4.8);
    ASSERT_FALSE(gone(first));
    EXPECT_NEAR(first->transform().position().x, 1.45f, 0.05) << "at the counter";
    EXPECT_NEAR(first->transform().position().y, 4.45f, 0.05);
    wait(0.3);
    EXPECT_TRUE(gone(first));
    EXPECT_TRUE(gone(second));
}

// Pairs the cargo's name with the key its level is saved under; the two must belong to the same
// power-up, or the level set has no bearing on the one popped.
struct LifetimeCase {
    const char* powerUp;
    const char* levelKey;
    int level;
    float lasts;  // seconds
};

class ArcheryPowerUpLifetimeTest : public ArcheryPopperTest,
                                   public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(ArcheryPowerUpLifetimeTest, PowerUpLastsForItsLevel) {
    const LifetimeCase c = GetParam();
    setLevel(c.levelKey, c.level);
    Ref<GameObject> item = pop(c.powerUp, "power_up");
    EXPECT_EQ(item->parent(), &object("Port_PowerUp"));
    EXPECT_TRUE(item->getComponent<BoxCollider>()->isTrigger());
    EXPECT_FALSE(item->getComponent<Rigidbody>()->useGravity());
    EXPECT_EQ(item->getComponent<Rigidbody>()->constraints(), 56);
    // The power-up has a TargetHitter like an arrow, but with no pops to spend.
    EXPECT_EQ(item->getComponent<TargetHitter>()->arrow_power_consumption, 0);
    // With a lifetime of zero there is no moment before the end to look at, and the wait would
    // come out negative.
    if (c.lasts > 0) {
        // The end is caught between two looks: a lifetime of 8 is checked at 7.95 seconds and
        // again at 8.05.
        wait(c.lasts - 0.05);
        EXPECT_FALSE(gone(item)) << "just before its time";
    }
    wait(0.1);
    EXPECT_TRUE(gone(item));
}

// A bomb lasts one second for each level, a blade or slow-down two, so level 4 gives 4 and 8
// seconds. Level 0 ends the power-up almost at once.
INSTANTIATE_TEST_SUITE_P(ArcheryLevels, ArcheryPowerUpLifetimeTest,
                         ::testing::Values(LifetimeCase{kBomb, "Bomb_PowerUp", 0, 0},
                                           LifetimeCase{kBomb, "Bomb_PowerUp", 1, 1},
                                           LifetimeCase{kBomb, "Bomb_PowerUp", 4, 4},
                                           LifetimeCase{kBlade, "Blade_PowerUp", 0, 0},
                                           LifetimeCase{kBlade, "Blade_PowerUp", 4, 8},
                                           LifetimeCase{kSlowDown, "SlowDown_PowerUp", 0, 0},
                                           LifetimeCase{kSlowDown, "SlowDown_PowerUp", 4, 8}));

struct BombCase {
    int level;
    float scale;
};

class ArcheryBombTest : public ArcheryPopperTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(ArcheryBombTest, BombGrowsFromTheSecondLevel) {
    const BombCase c = GetParam();
    setLevel("Bomb_PowerUp", c.level);
    Ref<GameObject> bomb = pop(kBomb, "power_up");
    EXPECT_FLOAT_EQ(bomb->transform().localScale().x, c.scale);
    EXPECT_FLOAT_EQ(bomb->transform().localScale().y, c.scale);
    EXPECT_NE(bomb->getComponent<FastRotate>(), nullptr);
}

// Levels 0 and 1 share the plain size. After that the steps are uneven, 1.8, 2.1 and 2.3, so each
// level has a case of its own.
INSTANTIATE_TEST_SUITE_P(ArcheryLevels, ArcheryBombTest,
                         ::testing::Values(BombCase{0, 0.75f}, BombCase{1, 0.75f},
                                           BombCase{2, 1.8f}, BombCase{3, 2.1f},
                                           BombCase{4, 2.3f}));

// Each stop takes the oldest live power-up, whichever one it was started for.
TEST_F(ArcheryPopperTest, StopTakesTheOldestPowerUp) {
    // The bomb's stop is due at 4 seconds. The blade is popped at 1 and lasts 2, so its stop is
    // due at 3 and comes first. The looks at 2.95, 3.05 and 4.05 seconds fall around those two
    // stops.
    setLevel("Bomb_PowerUp", 4);
    setLevel("Blade_PowerUp", 1);
    Ref<GameObject> bomb = pop(kBomb, "power_up");
    wait(1);
    Ref<GameObject> blade = pop(kBlade, "power_up");
    wait(1.95);
    EXPECT_FALSE(gone(bomb));
    wait(0.1);
    EXPECT_TRUE(gone(bomb)) << "the blade's stop took the older bomb";
    EXPECT_FALSE(gone(blade));
    wait(1);
    EXPECT_TRUE(gone(blade)) << "the bomb's stop found its bomb gone and took the blade";
}

TEST_F(ArcheryPopperTest, StopsDueTogetherTakeOnePowerUpEach) {
    setLevel("Bomb_PowerUp", 1);
    setLevel("Blade_PowerUp", 4);
    Ref<GameObject> first = pop(kBomb, "power_up");
    Ref<GameObject> second = pop(kBomb, "power_up");
    Ref<GameObject> blade = pop(kBlade, "power_up");
    // Both bomb stops are due at 1 second. The second has to see what the first already took, or
    // both would pick the first bomb and leave the other alive. The blade is the youngest and has
    // 8 seconds, so it must remain.
    wait(1.1);
    EXPECT_TRUE(gone(first));
    EXPECT_TRUE(gone(second));
    EXPECT_FALSE(gone(blade));
}

struct SwordCase {
    int level;
    int copies;
};

class ArcherySwordTest : public ArcheryPopperTest,
                         public ::testing::WithParamInterface<SwordCase> {};

TEST_P(ArcherySwordTest, SwordsLineUpInSightAtTheTopAndStay) {
    const SwordCase c = GetParam();
    setLevel("Sword_PowerUp", c.level);
    Ref<GameObject> sword = pop(kSword, "power_up");
    GameObject& row = object("Sword_Copies");
    ASSERT_EQ(row.childCount(), c.copies);
    const DrawnRect timeBar = drawnOnce("timebar_frame");
    // Starts left of the screen, so a first sword drawn right at its edge still passes.
    float lastX = -1;
    for (int i = 0; i < c.copies; ++i) {
        const GameObject& copy = *row.child(i);
        EXPECT_EQ(copy.name(), "Sword No." + std::to_string(i));
        EXPECT_NEAR(copy.transform().eulerAngles().z, 270, 1e-3);
        EXPECT_NE(copy.getComponent<TargetHitter>(), nullptr);
        const DrawnRect drawn = drawnOnce(copy.name());
        EXPECT_GE(drawn.left, 0) << copy.name();
        EXPECT_LE(drawn.right, 1024) << copy.name();
        // Drawn positions grow downwards, so a top greater than the bar's bottom means the sword
        // is below the bar.
        EXPECT_GT(drawn.top, timeBar.bottom) << copy.name() << " is under the round's bars";
        EXPECT_LT(drawn.bottom, 300) << copy.name() << " is in the top half";
        EXPECT_GT(drawn.left, lastX) << "left to right, apart";
        // Holding the right edge makes the next sword start beyond it, so this checks for overlap
        // as well as order.
        lastX = drawn.right;
    }
    // Longer than the 8 seconds that the timed power-ups reach at level 4.
    wait(10);
    EXPECT_FALSE(gone(sword)) << "nothing ends a sword";
    EXPECT_EQ(row.childCount(), c.copies);
}

INSTANTIATE_TEST_SUITE_P(ArcheryLevels, ArcherySwordTest,
                         ::testing::Values(SwordCase{0, 0}, SwordCase{1, 1}, SwordCase{4, 4}));

TEST_F(ArcheryPopperTest, BladeRoamsInsideThePlayArea) {
    setLevel("Blade_PowerUp", 4);
    Ref<GameObject> blade = pop(kBlade, "power_up", {3, 1, 0});
    // The ten looks cover 5 seconds, within the 8 that a level 4 blade lasts, so the reference
    // stays valid throughout.
    for (int i = 0; i < 10; ++i) {
        wait(0.5);
        const Vec3 p = blade->transform().position();
        // The small margin allows for rounding when the blade is right on the border.
        EXPECT_GE(p.x, -2 - 1e-3);
        EXPECT_LE(p.x, 6 + 1e-3);
        EXPECT_GE(p.y, -3.25f - 1e-3);
        EXPECT_LE(p.y, 3 + 1e-3);
    }
    // Without this a blade that never moved would pass all the limits above.
    EXPECT_NE(blade->transform().position(), (Vec3{3, 1, 0}));
}

TEST_F(ArcheryPopperTest, SlowDownWeighsTheBubblesAndShowsItsMarkWhileItWorks) {
    setLevel("SlowDown_PowerUp", 2);
    // Gives the spawner time to release bubbles. With none alive the loops below would check
    // nothing, hence the assertion on the child count.
    wait(1);
    GameObject& live = object("Instantiate_Bubbles");
    ASSERT_GT(live.childCount(), 0);
    Ref<GameObject> snail = pop(kSlowDown, "power_up");
    EXPECT_EQ(markAlpha(), 1);
    EXPECT_NE(object("slowDown").getComponent<Rotation>(), nullptr);
    wait(0.3);
    EXPECT_NEAR(snail->transform().position().x, -6, 0.01);
    EXPECT_NEAR(snail->transform().position().y, 2, 0.01);
    // Level 2 works for 4 seconds. This look comes 1.1 seconds in, and the one after the next wait
    // at 4.1, when the bubbles must have their usual mass and drag back.
    wait(0.8);
    for (int i = 0; i < live.childCount(); ++i) {
        const Rigidbody& body = *live.child(i)->getComponent<Rigidbody>();
        EXPECT_EQ(body.mass(), 5);
        EXPECT_EQ(body.drag(), 5);
        EXPECT_EQ(body.angularDrag(), 5);
    }
    wait(3);
    EXPECT_TRUE(gone(snail));
    EXPECT_EQ(markAlpha(), 0);
    for (int i = 0; i < live.childCount(); ++i) {
        const Rigidbody& body = *live.child(i)->getComponent<Rigidbody>();
        EXPECT_EQ(body.mass(), 1);
        EXPECT_EQ(body.drag(), 0);
        EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f);
    }
}

TEST_F(ArcheryPopperTest, SlowDownMarkStaysWhileAnotherSlowDownStillWorks) {
    // Level 1 lasts 2 seconds, so the first ends at 2 and the second, popped half a second later,
    // at 2.5. At 2.1 the mark must still be on, and at 2.6 it must be off.
    setLevel("SlowDown_PowerUp", 1);
    Ref<GameObject> first = pop(kSlowDown, "power_up");
    wait(0.5);
    Ref<GameObject> second = pop(kSlowDown, "power_up");
    wait(1.6);
    EXPECT_TRUE(gone(first));
    EXPECT_EQ(markAlpha(), 1) << "the second is still at work";
    wait(0.5);
    EXPECT_TRUE(gone(second));
    EXPECT_EQ(markAlpha(), 0);
}

// What the popper leaves behind goes with the round, and a stop still waiting from that round
// cannot take a power-up of the next one.
TEST_F(ArcheryPopperTest, ClearingTheRoundTakesEveryDropAndEndsItsStops) {
    setLevel("Bomb_PowerUp", 4);
    setLevel("Sword_PowerUp", 2);
    setLevel("SlowDown_PowerUp", 4);
    Ref<GameObject> candy = pop("candy (2)", "candies");
    Ref<GameObject> coins = pop("coin_package", "coins");
    Ref<GameObject> oldBomb = pop(kBomb, "power_up");
    Ref<GameObject> sword = pop(kSword, "power_up");
    Ref<GameObject> snail = pop(kSlowDown, "power_up");
    wait(1);
    // Covers each kind of drop at once: candy, coins, a timed power-up, the sword with its copies,
    // and the slow-down with its mark.
    popper().ClearRoundItems();
    wait(0.05);
    for (const Ref<GameObject>& item : {candy, coins, oldBomb, sword, snail})
        EXPECT_TRUE(gone(item));
    EXPECT_EQ(object("Sword_Copies").childCount(), 0);
    EXPECT_EQ(markAlpha(), 0);
    Ref<GameObject> newBomb = pop(kBomb, "power_up");
    // The old bomb's stop was due at 4 seconds and the new bomb is popped at 1.05. This wait
    // reaches 4.25, past the old stop, and the next reaches 5.25, past the new bomb's own end at
    // 5.05.
    wait(3.2);
    EXPECT_FALSE(gone(newBomb)) << "past the old bomb's stop";
    wait(1);
    EXPECT_TRUE(gone(newBomb));
}

}  // namespace
}  // namespace qp
