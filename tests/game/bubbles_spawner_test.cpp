/*
 * Drives BubbleSpawner on a small hand-built scene and checks when bubbles appear, where they
 * start and what they carry. Most timing tests set a mode through candyLevel or timeChallenge,
 * call BubbleSetting_Initializer, which loads speeds and thresholds and starts the chain of links,
 * and then step frames until just before or after an expected moment. The cargo and position tests
 * skip the clock and call chooseCargo or chooseX directly. Mode, remaining time, pause flag and
 * wanted candies are shared static state, so the fixture resets them around each test and a mode
 * has to be set before the initializer runs.
 */
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bubbles/bubble_spawner.hpp"
#include "platform/box_collider.hpp"
#include "platform/constant_force.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/game_manager.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;
using UI = UI_ManagerFields;

constexpr const char* kCandyMode = "Candy_GameMode";
constexpr const char* kTimeMode = "Time_GameMode";

bool isRandomCandy(const std::string& name) {
    // Accepts exactly "candy (1)" to "candy (13)"; regex_match has to cover the whole name, so
    // "candy (14)" and "candy (0)" fail.
    static const std::regex pattern(R"(candy \(([1-9]|1[0-3])\))");
    return std::regex_match(name, pattern);
}

// A spawner beside a bubble template and the live-bubble parent, as the round's world has them.
class BubbleSpawnerTest : public EngineTest {
  protected:
    void SetUp() override {
        resetSharedState();
        PrefsManager::bind(&engine_.settings());
        scene().load([&](Scene& s) {
            world = &s.create("world");
            live = &s.create("Instantiate_Bubbles", world);
            GameObject& bubble = s.create("bubble", world);
            bubble.setTag("bubble");
            // The template's collider starts disabled, which lets a test see the spawner enable it
            // on the copy a third of a second later.
            bubble.addComponent<BoxCollider>(BoxColliderDef{.isTrigger = true, .enabled = false});
            bubble.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
            bubble.addComponent<ConstantForce>(Vec3{}, false);
            s.create("cargo", &bubble).addComponent<SpriteRenderer>();
            // Inactive, the template does not count as a bubble: made() and newest() tell it from
            // its copies by activeSelf alone, since it has the same name and parent.
            bubble.setActive(false);
            spawner = &s.create("gameManager").addComponent<BubbleSpawner>();
            spawner->bubble = &bubble;
        });
        frames(1);
        // A full round remains, as a share of 1, so a threshold of 1 is met at once. The 1/20
        // feeds the threshold expected after a power-up.
        UI::total_time = 1;
        UI::calculated_time = 1.0f / 20;
    }
    void TearDown() override {
        // The bound settings belong to this test's engine, while the binding is static and would
        // otherwise outlive it.
        PrefsManager::bind(nullptr);
        resetSharedState();
    }

    // Call before BubbleSetting_Initializer, which reads the mode and level set here. The default
    // list holds one candy, so tests that only care about timing need not name any.
    void candyLevel(int level, std::vector<std::string> wanted = {"candy (1)"}) {
        UI::mode_name = kCandyMode;
        UI::mode_level = level;
        PrefsManager::SetMode_LevelPlayed_Key(kCandyMode, level);
        GameManager::Instance().CandyName = std::move(wanted);
    }
    void timeChallenge(const char* challenge) {
        UI::mode_name = kTimeMode;
        UI::mode_timer = challenge;
        PrefsManager::Set_Unit_Key(challenge);
    }
    // Runs until `seconds` of game time have passed since the fixture's first frame.
    void runTo(double seconds) {
        while (engine_.clock().time < seconds) frames(1);
    }
    // Every bubble made so far, in the order made: waiting in the world or live.
    std::vector<GameObject*> made() const {
        std::vector<GameObject*> out;
        // Both parents are searched because a bubble moves from `world` to `live` once it can be
        // hit; looking in one alone would lose some.
        for (GameObject* parent : {world, live})
            for (int i = 0; i < parent->childCount(); ++i)
                if (GameObject* b = parent->child(i); b->name() == "bubble" && b->activeSelf())
                    out.push_back(b);
        return out;
    }
    // The bubble made last: it waits in the world for its first third of a second.
    GameObject* newest() const {
        // Scans from the last child backwards. Once the bubble has moved to `live` this returns
        // null, so callers must ask within a third of a second of its making.
        for (int i = world->childCount() - 1; i >= 0; --i)
            if (GameObject* b = world->child(i); b->name() == "bubble" && b->activeSelf()) return b;
        return nullptr;
    }
    std::string nextCargo() { return spawner->chooseCargo().sprite; }

    GameObject* world = nullptr;
    GameObject* live = nullptr;
    BubbleSpawner* spawner = nullptr;
};

// One row of expected settings: the upward force and the power-up unit that a candy level should
// load.
struct LevelCase {
    int level;
    float force;
    float powerUpUnit;
};

class BubbleSpawnerLevelTest : public BubbleSpawnerTest,
                               public ::testing::WithParamInterface<LevelCase> {};

TEST_P(BubbleSpawnerLevelTest, CandyLevelSetsForceFromTheTableAndWaitsASecond) {
    const LevelCase c = GetParam();
    candyLevel(c.level);
    spawner->BubbleSetting_Initializer();
    // The expected forces are rounded to four decimals, as in 3.3333, so the comparison allows for
    // that rounding.
    EXPECT_NEAR(spawner->bubbleSpeed_unit, c.force, 1e-4);
    EXPECT_FLOAT_EQ(spawner->powerUp_unit, c.powerUpUnit);
    EXPECT_FLOAT_EQ(spawner->bubbleSpawning_unit, 1);
    // The unit is a percentage and the threshold a share of the round: a unit of 33 gives 0.33.
    EXPECT_FLOAT_EQ(spawner->coins_Percentage, spawner->coins_unit / 100);
}

INSTANTIATE_TEST_SUITE_P(BubbleLevels, BubbleSpawnerLevelTest,
                         ::testing::Values(LevelCase{0, 0.4f, 100}, LevelCase{4, 3.3333f, 50},
                                           LevelCase{6, 1.1333f, 100}, LevelCase{23, 6.2667f, 30},
                                           LevelCase{29, 7.0f, 25}));

TEST_F(BubbleSpawnerTest, CandyLevelMakesABubbleEveryOneAndAHalfSeconds) {
    candyLevel(0);
    spawner->BubbleSetting_Initializer();
    const double start = engine_.clock().time;
    struct Check {
        double at;
        int bubbles;
    };
    // Each pair of checks straddles an expected bubble by 0.05 s. A link waits 0.5 s, makes its
    // bubble, then waits 1 s more, which puts them at 0.5, 2.0 and 3.5 s.
    for (const Check& c : {Check{0.45, 0}, Check{0.55, 1}, Check{1.95, 1}, Check{2.05, 2},
                           Check{3.45, 2}, Check{3.55, 3}}) {
        runTo(start + c.at);
        EXPECT_EQ(spawner->bubblesMade, c.bubbles) << "at " << c.at << " s";
    }
}

TEST_F(BubbleSpawnerTest, TimeChallengeUsesTheStoredSpeedAndABubbleEverySecond) {
    // A candy round first leaves its own wait behind; the challenge keeps to its pace anyway.
    candyLevel(3);
    spawner->BubbleSetting_Initializer();
    timeChallenge("ForTime30");
    spawner->BubbleSetting_Initializer();
    EXPECT_FLOAT_EQ(spawner->bubbleSpeed_unit, 1) << "the first stage's speed, as stored";
    const double start = engine_.clock().time;
    for (int n = 1; n <= 4; ++n) {
        // Bubble n is due at n - 0.5 s, so the two checks sit 0.05 s either side of it: 0.45 and
        // 0.55 s for the first, 1.45 and 1.55 s for the second.
        runTo(start + n - 0.55);
        EXPECT_EQ(spawner->bubblesMade, n - 1);
        runTo(start + n - 0.45);
        EXPECT_EQ(spawner->bubblesMade, n);
    }
    EXPECT_FLOAT_EQ(newest()->getComponent<ConstantForce>()->force().y, 1);
}

TEST_F(BubbleSpawnerTest, BubbleStartsAtTheBottomRisingAndCanBeHitOnlyAfterAThirdOfASecond) {
    candyLevel(29);
    spawner->BubbleSetting_Initializer();
    runTo(engine_.clock().time + 0.55);
    ASSERT_EQ(made().size(), 1u);
    GameObject& bubble = *made().front();
    EXPECT_NEAR(bubble.transform().position().y, -6, 0.05) << "a few frames of rising";
    EXPECT_FLOAT_EQ(bubble.transform().position().z, 0);
    // Rising changes only y, so x still equals the value the spawner keeps for spacing the next
    // bubble.
    EXPECT_EQ(bubble.transform().position().x, spawner->oldBubblePosition_x);
    const ConstantForce& force = *bubble.getComponent<ConstantForce>();
    EXPECT_TRUE(force.enabled());
    EXPECT_NEAR(force.force().y, 7.0f, 1e-4);
    EXPECT_FALSE(bubble.getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(bubble.parent(), world) << "not yet among the live bubbles";
    // The bubble was made at about 0.5 s and becomes live near 0.83 s; these frames carry the
    // clock from 0.55 s past that point.
    frames(18);
    EXPECT_TRUE(bubble.getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(bubble.parent(), live);
}

TEST_F(BubbleSpawnerTest, PowerUpUnitOfAHundredPutsOneOfThreePowerUpsOnTheFirstBubble) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        // Set again on every pass, because handing out a power-up lowers the threshold and the
        // next call would no longer meet it.
        spawner->powerUp_unit = 100;
        spawner->powerUp_Percentage = 1;
        const BubbleSpawner::Cargo cargo = spawner->chooseCargo();
        EXPECT_STREQ(cargo.tag, "power_up");
        seen.insert(cargo.sprite);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"power_up (1)", "power_up (2)", "power_up (3)"}));
    // With the fixture's 1/20 this is 0.05 / 10000 = 0.000005 of the round.
    EXPECT_FLOAT_EQ(spawner->powerUp_Percentage, UI::calculated_time / (100 * 100))
        << "the next power-up can only come at the very end";
}

TEST_F(BubbleSpawnerTest, BubbleWithAPowerUpNeverAlsoTakesCoins) {
    spawner->powerUp_Percentage = 1;
    spawner->coins_Percentage = 1;
    // Both thresholds are met here, so the power-up is tested first. It moves its own threshold
    // down, which leaves the second call free to reach the coins.
    EXPECT_STREQ(spawner->chooseCargo().tag, "power_up");
    EXPECT_FLOAT_EQ(spawner->coins_Percentage, 1) << "the coin threshold waits for its own bubble";
    EXPECT_STREQ(spawner->chooseCargo().tag, "coins");
}

// `remaining` and `threshold` are shares of the round; `coins` says whether the next bubble should
// carry the coin package.
struct CoinCase {
    float remaining;
    float threshold;
    bool coins;
};

class BubbleSpawnerCoinTest : public BubbleSpawnerTest,
                              public ::testing::WithParamInterface<CoinCase> {};

// The threshold is met once the remaining time has fallen to it, but not further than half the
// round below it.
TEST_P(BubbleSpawnerCoinTest, CoinPackageComesOnceTheTimeFallsToItsThreshold) {
    const CoinCase c = GetParam();
    UI::mode_name = kTimeMode;
    UI::total_time = c.remaining;
    spawner->coins_unit = 33;
    spawner->coins_Percentage = c.threshold;
    const BubbleSpawner::Cargo cargo = spawner->chooseCargo();
    EXPECT_EQ(std::string(cargo.tag), c.coins ? "coins" : "candies") << cargo.sprite;
    if (c.coins) {
        EXPECT_EQ(cargo.sprite, "coin_package");
    }
}

// For the threshold 0.8 the window reaches down to 0.8 - 0.5 = 0.3, so 0.3 still pays and 0.29 is
// too late. For 0.33 the lower limit is negative, so 0.1 pays.
INSTANTIATE_TEST_SUITE_P(BubbleThresholds, BubbleSpawnerCoinTest,
                         ::testing::Values(CoinCase{0.34f, 0.33f, false},
                                           CoinCase{0.33f, 0.33f, true},
                                           CoinCase{0.1f, 0.33f, true},
                                           CoinCase{0.29f, 0.8f, false},
                                           CoinCase{0.3f, 0.8f, true}));

TEST_F(BubbleSpawnerTest, RequiredCandiesAlternateWithRandomOnesInListOrder) {
    UI::mode_name = kCandyMode;
    GameManager::Instance().CandyName = {"A", "B", "C"};
    std::vector<std::string> cargo;
    for (int i = 0; i < 7; ++i) cargo.push_back(nextCargo());
    const std::vector<std::string> wanted = {"A", "", "B", "", "C", "", "A"};
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // An empty entry in `wanted` marks a turn on which a random candy is due.
        if (wanted[i].empty()) {
            EXPECT_TRUE(isRandomCandy(cargo[i])) << i << ": " << cargo[i];
        } else {
            EXPECT_EQ(cargo[i], wanted[i]) << i;
        }
    }
}

TEST_F(BubbleSpawnerTest, IndexLeftFromALongerListStartsAgainAtTheFirstCandy) {
    UI::mode_name = kCandyMode;
    GameManager::Instance().CandyName = {"A", "B", "C"};
    nextCargo();
    nextCargo();
    nextCargo();
    ASSERT_EQ(spawner->ListCandy_Indexer, 2);
    // Three calls gave A, a random candy and B, leaving the index at 2, beyond the end of the
    // one-entry list that now replaces the old one.
    GameManager::Instance().CandyName = {"X"};
    // The fourth call is a random turn and does not use the list; the fifth is the one that must
    // cope with the stale index.
    nextCargo();
    EXPECT_EQ(nextCargo(), "X");
    EXPECT_EQ(spawner->ListCandy_Indexer, 0);
}

TEST_F(BubbleSpawnerTest, CandyModeWithoutWantedCandiesSendsRandomOnes) {
    UI::mode_name = kCandyMode;
    GameManager::Instance().CandyName.clear();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(isRandomCandy(nextCargo()));
}

TEST_F(BubbleSpawnerTest, TimeModeSendsOnlyRandomCandies) {
    UI::mode_name = kTimeMode;
    // A wanted candy is listed on purpose: in time mode the list must have no effect, and "A"
    // would fail the name check.
    GameManager::Instance().CandyName = {"A"};
    std::set<std::string> seen;
    // With thirteen kinds, 400 even draws make it vanishingly unlikely that one never turns up.
    for (int i = 0; i < 400; ++i) {
        const std::string cargo = nextCargo();
        EXPECT_TRUE(isRandomCandy(cargo)) << cargo;
        seen.insert(cargo);
    }
    EXPECT_EQ(seen.size(), 13u) << "thirteen kinds";
}

TEST_F(BubbleSpawnerTest, ConsecutiveBubblesLieMoreThanABubbleWidthApart) {
    spawner->oldBubblePosition_x = 0;
    for (int i = 0; i < 500; ++i) {
        const float x = spawner->chooseX();
        EXPECT_GE(x, 0);
        EXPECT_LE(x, BubbleSpawner::kSpanX);
        EXPECT_GT(std::fabs(x - spawner->oldBubblePosition_x), spawner->bubble_Width);
        // Each position becomes the reference for the next, so the spacing is tried from 500
        // different starting points, near the edges as well as in the middle.
        spawner->oldBubblePosition_x = x;
    }
}

TEST_F(BubbleSpawnerTest, WidthThatLeavesNoRoomStillPlacesTheBubble) {
    spawner->bubble_Width = 4;
    // Positions more than 4 away from 3.37 lie below -0.63 or above 7.37, so the spacing cannot be
    // kept; chooseX must still return, and within the span.
    spawner->oldBubblePosition_x = 3.37f;
    const float x = spawner->chooseX();
    EXPECT_GE(x, 0);
    EXPECT_LE(x, BubbleSpawner::kSpanX);
}

TEST_F(BubbleSpawnerTest, LinkStartingInAPauseMakesNoBubbleAndEndsTheChain) {
    candyLevel(0);
    UI::gamepause_status = true;
    spawner->BubbleSetting_Initializer();
    runTo(engine_.clock().time + 1);
    // Clearing the flag does not revive the chain. A link that finds the pause on ends without
    // starting another, so only a new initializer call would bring bubbles back.
    UI::gamepause_status = false;
    runTo(engine_.clock().time + 3);
    EXPECT_EQ(spawner->bubblesMade, 0);
}

TEST_F(BubbleSpawnerTest, ClearedSwitchEndsTheChainAfterTheLinkInProgress) {
    candyLevel(0);
    spawner->BubbleSetting_Initializer();
    runTo(engine_.clock().time + 0.2);
    // At 0.2 s the first link is halfway through its 0.5 s wait and still makes its bubble; the
    // switch then keeps a second link from starting.
    BubbleSpawner::bubbleinstantiate_check = false;
    runTo(engine_.clock().time + 5);
    EXPECT_EQ(spawner->bubblesMade, 1) << "the link past its pause check still makes one";
}

// Pausing and resuming within a link's wait: the resumed chain replaces the old one.
TEST_F(BubbleSpawnerTest, ResumeLeavesOneChainSendingBubbles) {
    candyLevel(0);
    spawner->BubbleSetting_Initializer();
    const double start = engine_.clock().time;
    runTo(start + 1.0);
    UI::gamepause_status = true;
    runTo(start + 1.2);
    UI::gamepause_status = false;
    spawner->BubbleSetting_Initializer();
    // The old chain would have added bubbles at 2.0 and 3.5 s, making five. made() is counted here
    // because bubblesMade restarts with the resume.
    runTo(start + 4.1);
    EXPECT_EQ(made().size(), 3u) << "at 0.5 s, then 1.7 and 3.2 s from the resumed chain only";
}

TEST_F(BubbleSpawnerTest, ResumeLoadsTheThresholdsAgain) {
    candyLevel(0);
    spawner->BubbleSetting_Initializer();
    runTo(engine_.clock().time + 0.55);
    EXPECT_EQ(newest()->child(0)->tag(), "power_up");
    // The first power-up pushed its threshold close to zero, which half a round remaining would
    // not meet. A second power-up therefore shows that the initializer restored the threshold.
    UI::total_time = 0.5f;
    spawner->BubbleSetting_Initializer();
    runTo(engine_.clock().time + 0.55);
    ASSERT_EQ(made().size(), 2u);
    EXPECT_EQ(newest()->child(0)->tag(), "power_up");
    EXPECT_EQ(spawner->bubblesMade, 1) << "counted again from the resume";
}

}  // namespace
}  // namespace qp
