/*
 * Drives a game session by scripted presses and checks what an arrow does to bubbles, to the
 * counts of the round and to the reload of the bow. Usually a test starts a round, looses an arrow
 * and calls the arrow's trigger handler itself through hit, so the contact does not depend on the
 * flight; two tests leave the contact to the physics instead. The counts and flags live in static
 * or singleton state, so a test that forces one does it once the round has started and before the
 * hit.
 */
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/target_hitter.hpp"
#include "archery/target_popper.hpp"
#include "bubbles/bubble_collision_detector.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "flow/ui_manager.hpp"
#include "platform/box_collider.hpp"
#include "platform/camera.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"
#include "state/game_manager.hpp"
#include "state/prefs_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;
using UI = UI_ManagerFields;

// The first candy level wants three of "candy (1)".
constexpr const char* kWanted = "candy (1)";

class ArcheryHitTest : public SessionTest {
  protected:
    // Starts the first candy level with the given arrow in use and waits for it to be nocked.
    void startRound(int arrowNumber = 1) {
        play("wait 1.5\n");
        // The choice of arrow is saved before the second script presses its way into the level.
        // Arrow 3 is stored as "store_arrowbtn3" under "arrows".
        PrefsManager::SetLastSelectedItem_Key("store_arrowbtn" + std::to_string(arrowNumber),
                                              "arrows");
        then("press play\npress Candy_GameMode\npress Level1\nwait 1.5\n");
    }
    ArrowController& bow() { return *object("gameManager").getComponent<ArrowController>(); }
    UI_Manager& flow() { return *object("gameManager").getComponent<UI_Manager>(); }
    // A reload is read off the time bar, so an idle bow must leave the bar at exactly zero.
    bool reloading() { return flow().bow_ArrowReady_timebar->fillAmount() > 0; }
    // Looses the nocked arrow gently, so that it is still in the air for a while.
    Ref<GameObject> loose() {
        // Taken before the release, so the caller still holds the arrow that was shot if the bow's
        // own field changes afterwards.
        Ref<GameObject> arrow = bow().arrow;
        // Pressing only 0.3 units behind the bow makes a short pull and so a slow arrow; the
        // flight test presses 3 units behind it for full speed.
        const Vec3 behind = bow().bow->transform().position() - Vec3{0.3f, 0, 0};
        const Vec3 at = Camera::main(engine().scene())->worldToScreen(behind);
        then("pointer-down " + std::to_string(at.x) + " " + std::to_string(at.y) +
             "\nwait 0.1\npointer-up\nwait 0.05\n");
        return arrow;
    }
    // A live bubble that stays where it is put, carrying `cargo`.
    GameObject& bubble(const std::string& cargo, const char* tag, Vec3 at) {
        GameObject& copy = engine().scene().instantiate(
            *object("gameManager").getComponent<BubbleSpawner>()->bubble,
            &object("Instantiate_Bubbles"));
        copy.transform().setPosition(at);
        GameObject& inside = *copy.child(0);
        inside.setName(cargo);
        inside.setTag(tag);
        inside.getComponent<SpriteRenderer>()->setSprite(cargo);
        // The collider and the active state come last, when the place, name and tag are already
        // settled.
        copy.getComponent<BoxCollider>()->setEnabled(true);
        copy.setActive(true);
        return copy;
    }
    // Stands in for the physics contact. The holder may be an arrow or a popped power-up, but it
    // must have a TargetHitter and the target a BoxCollider, because neither pointer is checked.
    static void hit(GameObject& holder, GameObject& target) {
        holder.getComponent<TargetHitter>()->onTriggerEnter(*target.getComponent<BoxCollider>());
    }
    // A destroyed object can show up in two ways, as an empty reference or as one that still
    // reaches an object marked destroyed, so both count.
    static bool gone(const Ref<GameObject>& o) { return !o || o->destroyed(); }
};

// The parameter is the arrow number and also the number of pops expected from it, so arrow 3 must
// start with a power of 3.
class ArcheryPowerTest : public ArcheryHitTest, public ::testing::WithParamInterface<int> {};

// The reload of the next arrow starts with the pop that spends the arrow, not before.
TEST_P(ArcheryPowerTest, ArrowPopsItsPowerInBubblesAndIsSpentOnTheLast) {
    const int power = GetParam();
    startRound(power);
    Ref<GameObject> arrow = loose();
    ASSERT_TRUE(arrow && ArrowController::arrowShot);
    ASSERT_EQ(arrow->getComponent<TargetHitter>()->arrow_power_consumption, power);
    // The checks run before each hit. With a power of 3 the arrow must still be there, with no
    // reload running, ahead of pops 1, 2 and 3, and be gone only after the third.
    for (int i = 1; i <= power; ++i) {
        ASSERT_FALSE(gone(arrow)) << "before pop " << i;
        EXPECT_FALSE(reloading()) << "before pop " << i;
        // The cargo is not the wanted candy, so even six pops cannot complete the level and end
        // the round midway.
        hit(*arrow, bubble("candy (5)", "candies", {2.0f * static_cast<float>(i), 3, 0}));
    }
    EXPECT_TRUE(gone(arrow));
    EXPECT_TRUE(reloading());
}

INSTANTIATE_TEST_SUITE_P(ArcheryArrows, ArcheryPowerTest, ::testing::Values(1, 3, 6));

TEST_F(ArcheryHitTest, BubbleTouchedByTwoArrowsInOneStepIsCountedOnce) {
    startRound();
    GameObject& target = bubble(kWanted, "candies", {3, 2, 0});
    GameObject& arrowTemplate = *bow().Arrows_Bundles->child(0);
    Ref<GameObject> first = &engine().scene().instantiate(arrowTemplate);
    Ref<GameObject> second = &engine().scene().instantiate(arrowTemplate);
    // Both arrows are laid on the bubble before time moves on, so both contacts are there for the
    // physics to find together.
    for (GameObject* a : {first.get(), second.get()}) a->transform().setPosition({3, 2, 0});
    then("wait 0.1\n");
    EXPECT_TRUE(target.getComponent<BubbleCollision_Detector>()->bubble_detector);
    // One candy off the three wanted leaves 2, in the total here and in the text kept by
    // GameManager; a double count would leave 1.
    EXPECT_EQ(UI::candy_count, 2);
    EXPECT_EQ(UI::candyPick_count, 1);
    EXPECT_EQ(GameManager::Instance().CandyCount[0], "2");
    EXPECT_EQ(UI::score, 5);
    // Comparing two bools for inequality passes only if exactly one of the arrows is gone.
    EXPECT_NE(gone(first), gone(second)) << "one spent its pop, the other found it taken";
}

TEST_F(ArcheryHitTest, PoppedBubbleIsNeverCountedAgain) {
    // An arrow with power to spare is needed, as one with a single pop would be destroyed by the
    // first hit. Only the first hit costs power, so 3 becomes 2.
    startRound(3);
    Ref<GameObject> arrow = loose();
    GameObject& target = bubble(kWanted, "candies", {3, 2, 0});
    hit(*arrow, target);
    hit(*arrow, target);
    EXPECT_EQ(target.tag(), "Poped_PowerUpBubble");
    EXPECT_EQ(UI::candy_count, 2);
    EXPECT_EQ(arrow->getComponent<TargetHitter>()->arrow_power_consumption, 2);
}

TEST_F(ArcheryHitTest, LastWantedCandyEndsTheRoundThenDropsAndStartsNoReload) {
    startRound();
    // The total and the count of this candy are kept apart, so both are brought down to one to
    // make the next hit the last.
    UI::candy_count = 1;
    GameManager::Instance().CandyCount[0] = "1";
    Ref<GameObject> arrow = loose();
    GameObject& target = bubble(kWanted, "candies", {3, 2, 0});
    // Fetched before the hit, because the pop moves the cargo out of the bubble to another parent.
    GameObject& candy = *target.child(0);
    hit(*arrow, target);
    EXPECT_TRUE(UI::ending_status);
    EXPECT_TRUE(object("Challenge_EndPanel").activeSelf());
    EXPECT_EQ(candy.tag(), "Droped") << "the cargo is handed on after the round has ended";
    EXPECT_EQ(candy.parent(), &object("Poped_Bubble"));
    EXPECT_EQ(UI::score, 5);
    EXPECT_TRUE(gone(arrow));
    EXPECT_FALSE(reloading());
}

TEST_F(ArcheryHitTest, WantedCandyAlreadyCollectedStillCountsTowardsTheTotal) {
    startRound(3);
    // Only the count of this candy is forced to zero. The hit takes it below zero to "-1" and
    // still lowers the total from 3 to 2.
    GameManager::Instance().CandyCount[0] = "0";
    Ref<GameObject> arrow = loose();
    hit(*arrow, bubble(kWanted, "candies", {3, 2, 0}));
    EXPECT_EQ(GameManager::Instance().CandyCount[0], "-1");
    EXPECT_EQ(UI::candy_count, 2);
}

// Counts after the first level of the file start with the line break that ends the level
// before them.
TEST_F(ArcheryHitTest, ACountAsWrittenInTheLevelFileIsLowered) {
    startRound(3);
    // The number is read past the line break and written back without it, so "\n18" becomes "17".
    GameManager::Instance().CandyCount[0] = "\n18";
    Ref<GameObject> arrow = loose();
    hit(*arrow, bubble(kWanted, "candies", {3, 2, 0}));
    EXPECT_EQ(GameManager::Instance().CandyCount[0], "17");
}

TEST_F(ArcheryHitTest, TimeModeCountsNoCandyButScoresIt) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 1.5\n");
    Ref<GameObject> arrow = loose();
    hit(*arrow, bubble(kWanted, "candies", {3, 2, 0}));
    // A count of zero must not be taken for a finished level here: the candy pays its 5 points and
    // the round goes on.
    EXPECT_EQ(UI::candy_count, 0);
    EXPECT_EQ(UI::candyPick_count, 0);
    EXPECT_EQ(UI::score, 5);
    EXPECT_FALSE(UI::ending_status);
}

struct WallCase {
    bool roundEnded;
    bool reloads;
};

class ArcheryWallTest : public ArcheryHitTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(ArcheryWallTest, WallEndsTheArrowAndReadiesTheNextWhileTheRoundRuns) {
    const WallCase c = GetParam();
    startRound();
    Ref<GameObject> arrow = loose();
    // Set by hand, since finding it false after the hit would prove nothing if it had been false
    // before.
    ArrowController::arrow_RotationController = true;
    UI::ending_status = c.roundEnded;
    hit(*arrow, object("Cube"));
    EXPECT_TRUE(gone(arrow));
    EXPECT_FALSE(ArrowController::arrow_RotationController);
    EXPECT_EQ(reloading(), c.reloads);
}

INSTANTIATE_TEST_SUITE_P(ArcheryRounds, ArcheryWallTest,
                         ::testing::Values(WallCase{false, true}, WallCase{true, false}));

// A power-up that ends at a wall leaves the bow alone: a reload now would nock a second arrow
// beside the one on the bow.
TEST_F(ArcheryHitTest, PowerUpAtTheWallIsDestroyedAndReadiesNoArrow) {
    startRound();
    // With the arrow settled and the bar empty beforehand, a reload seen later could only come
    // from the blade.
    ASSERT_TRUE(ArrowController::arrowSettled);
    ASSERT_FALSE(reloading());
    GameObject& holder = bubble("power_up (3)", "power_up", {3, 2, 0});
    Ref<GameObject> blade = holder.child(0);
    object("gameManager").getComponent<TargetPopper>()->popBubble(&holder);
    ASSERT_EQ(blade->parent(), &object("Port_PowerUp"));
    hit(*blade, object("Cube"));
    EXPECT_TRUE(gone(blade));
    EXPECT_FALSE(reloading());
    // Leaves time for a wrongly started reload to finish, which would show as a third child of the
    // bow.
    then("wait 2\n");
    EXPECT_EQ(bow().bow->childCount(), 2) << "the string and one arrow";
}

class ArcheryFlightTest : public ArcheryHitTest, public ::testing::WithParamInterface<float> {};

// At full speed an arrow moves a unit a physics step; it still meets every bubble on its path.
TEST_P(ArcheryFlightTest, FullSpeedArrowPopsABubbleInItsPath) {
    startRound();
    const Vec3 from = bow().bow->transform().position();
    // Placed at the bow's own height, which is the line the arrow flies along.
    GameObject& target = bubble("candy (4)", "candies", {GetParam(), from.y, 0});
    const Vec3 at = Camera::main(engine().scene())->worldToScreen(from - Vec3{3, 0, 0});
    then("pointer-down " + std::to_string(at.x) + " " + std::to_string(at.y) +
         "\nwait 0.1\npointer-up\nwait 0.4\n");
    EXPECT_TRUE(target.getComponent<BubbleCollision_Detector>()->bubble_detector);
    EXPECT_EQ(target.tag(), "Poped_PowerUpBubble");
}

// The places have different fractions, such as 0, 0.3 and 0.77, so an arrow that moves a unit a
// step meets the bubbles at different points within a step.
INSTANTIATE_TEST_SUITE_P(ArcheryPlaces, ArcheryFlightTest,
                         ::testing::Values(0.0f, 1.3f, 2.77f, 4.2f, 5.55f, 6.74f));

}  // namespace
}  // namespace qp
