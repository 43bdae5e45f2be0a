/*
 * Plays real rounds through scripted input and checks the bow: aiming, drawing, loosing, the arrow
 * and bow in use, and the camera that follows a shot. A test first runs the menus up to a nocked
 * arrow, then sends pointer actions whose pixels are worked out from the bow's world position, and
 * finally reads the components' state. Flags such as arrowPrepared and arrowShot are static
 * members of ArrowController, so they tell of the current round and not of one object. Checks that
 * depend on a moment, such as the camera's step, need the exact waits between the actions.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/bow_string_power.hpp"
#include "archery/target_hitter.hpp"
#include "flow/ui_manager.hpp"
#include "platform/audio_system.hpp"
#include "platform/camera.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/prefs_manager.hpp"
#include "support/log_capture.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;

// Menus, then the first candy level, until its first arrow is nocked.
constexpr const char* kToFirstArrow =
    "wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n";

// Shared helpers for the suites below. They look objects up afresh on each call, so they need a
// session already in its round.
class ArcheryBowTest : public SessionTest {
  protected:
    ArrowController& bow() { return *object("gameManager").getComponent<ArrowController>(); }
    GameObject& nocked() { return *bow().arrow; }
    // The screen pixel of a point given from the bow's position, with the camera at home.
    std::string pixelFromBow(float dx, float dy) {
        // The offset is in world units. The pixel is worked out when the script text is built, not
        // when it runs, so the camera must not move in between.
        const Vec3 world = bow().bow->transform().position() + Vec3{dx, dy, 0};
        const Vec3 screen = Camera::main(engine().scene())->worldToScreen(world);
        return std::to_string(screen.x) + " " + std::to_string(screen.y);
    }
    // Holds the pointer that far from the bow for a moment, then lets go.
    std::string drawAndLoose(float dx, float dy) {
        // The first wait lets the draw follow the pointer over several frames; the short last one
        // lets the release take effect while the arrow is still near its starting speed.
        return "pointer-down " + pixelFromBow(dx, dy) + "\nwait 0.2\npointer-up\nwait 0.05\n";
    }
    // Counts over the backend's whole list of played sounds, not since the last action. The
    // reference cast throws if the backend is anything but SilentAudio.
    int timesPlayed(const std::string& clip) {
        const auto& played = dynamic_cast<SilentAudio&>(engine().audio().backend()).played();
        return static_cast<int>(std::count_if(
            played.begin(), played.end(), [&](const PlayedSound& s) { return s.clip == clip; }));
    }
    // A loosed arrow is moved to another parent, so the parent tells whether it is still on the
    // bow; with no arrow at all this is false.
    bool stillNocked() { return bow().arrow && bow().arrow->parent() == bow().bow.get(); }
    Vec3 stringMiddle() { return bow().bowString->getComponent<LineRenderer>()->getPosition(1); }
};

// The velocity is 50 times the draw, pointing opposite to the pointer. From {-2.4, -1.8} the
// distance is 3, so the draw is 1 and the arrow leaves at 50 * {0.8, 0.6} = {40, 30}.
struct DrawCase {
    Vec2 fromBow;   // where the pointer is held, from the bow
    float length;   // the draw
    Vec2 velocity;  // the arrow's start velocity
};

class ArcheryDrawTest : public ArcheryBowTest, public ::testing::WithParamInterface<DrawCase> {};

// The bow points away from the pointer; the draw is the pointer's distance over 3, up to a
// full draw, and a full draw starts the arrow at 50 units a second.
TEST_P(ArcheryDrawTest, ReleaseLoosesTheArrowAwayFromThePointerAtTheDrawsSpeed) {
    const DrawCase c = GetParam();
    play(kToFirstArrow);
    // Held from before the release, because bow().arrow will later name the next arrow.
    Ref<GameObject> arrow = &nocked();
    then(drawAndLoose(c.fromBow.x, c.fromBow.y));
    EXPECT_NEAR(bow().length, c.length, 1e-3);
    const float aim = std::atan2(-c.fromBow.y, -c.fromBow.x) * kRadToDeg;
    // With the pointer exactly on the bow there is no direction to aim in, so the angle is left
    // unchecked.
    if (c.length > 0) {
        // The remainder folds the difference into -180 to 180, so 359.99 against 0 counts as 0.01
        // apart, not as nearly a full turn.
        EXPECT_NEAR(std::remainder(bow().bow->transform().eulerAngles().z - aim, 360.0f), 0, 0.05);
    }
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(ArrowController::arrowShot);
    EXPECT_EQ(arrow->parent(), &object("Shot_Arrows")) << "off the bow, into the world";
    const Vec3 v = arrow->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 0.01);
    EXPECT_NEAR(v.y, c.velocity.y, 1.0) << "less a few steps of gravity";
    // Strictly less, so gravity must already be pulling; the tolerance above keeps that pull
    // small.
    EXPECT_LT(v.y, c.velocity.y);
    EXPECT_EQ(timesPlayed("release"), 1);
    EXPECT_EQ(timesPlayed("swoosh"), 1);
    EXPECT_EQ(timesPlayed("draw"), 1);
}

// {-3, -3} is about 4.24 away, which over 3 would be 1.41 but is held at 1: the speed is 50, or
// 35.3553 along each axis. {0, 0} still looses the arrow, which starts with no speed and simply
// falls.
INSTANTIATE_TEST_SUITE_P(ArcheryDraws, ArcheryDrawTest,
                         ::testing::Values(DrawCase{{-3, 0}, 1, {50, 0}},
                                           DrawCase{{-1.5f, 0}, 0.5f, {25, 0}},
                                           DrawCase{{-2.4f, -1.8f}, 1, {40, 30}},
                                           DrawCase{{-0.6f, -0.8f}, 1.0f / 3, {10, 13.3333f}},
                                           DrawCase{{-3, -3}, 1, {35.3553f, 35.3553f}},
                                           DrawCase{{0, 0}, 0, {0, 0}}));

// Pixel positions on either side of the limits: x changes from drawing to not drawing between 889
// and 890, y between 39 and 40 and again between 566 and 567.
struct BoundsCase {
    float x, y;
    bool draws;
};

class ArcheryBoundsTest : public ArcheryBowTest,
                          public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ArcheryBoundsTest, OnlyAPointerInsideTheDrawingBoundsDraws) {
    const BoundsCase c = GetParam();
    play(kToFirstArrow);
    then("pointer-down " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 0.2\n");
    EXPECT_EQ(ArrowController::arrowPrepared, c.draws);
    then("pointer-up\nwait 0.05\n");
    // A press outside the bounds prepares nothing, so letting go must leave the arrow nocked; a
    // press inside must loose it.
    EXPECT_EQ(stillNocked(), !c.draws);
}

INSTANTIATE_TEST_SUITE_P(ArcheryPixels, ArcheryBoundsTest,
                         ::testing::Values(BoundsCase{889, 300, true}, BoundsCase{890, 300, false},
                                           BoundsCase{950, 300, false}, BoundsCase{1, 300, true},
                                           BoundsCase{100, 40, true}, BoundsCase{100, 39, false},
                                           BoundsCase{100, 20, false}, BoundsCase{100, 566, true},
                                           BoundsCase{100, 567, false}));

TEST_F(ArcheryBowTest, StringRestsAfterNockingAndFollowsTheDraw) {
    play(kToFirstArrow);
    EXPECT_EQ(stringMiddle(), (Vec3{-0.44f, -0.06f, 0}));
    then("pointer-down " + pixelFromBow(-1.5f, 0) + "\nwait 0.2\n");
    const Vec3 drawn = stringMiddle();
    // A pointer 1.5 away is half a draw, and the string's middle moves back by that much: -0.44 -
    // 0.5 = -0.94. The arrow below moves by the same 0.5.
    EXPECT_NEAR(drawn.x, -0.94f, 1e-3);
    EXPECT_NEAR(drawn.y, -0.06f, 1e-6);
    EXPECT_EQ(drawn.z, 2);
    EXPECT_NEAR(nocked().transform().localPosition().x, 0.3f - 0.5f, 1e-3)
        << "the arrow comes back with the string";
}

// What an item name must lead to. bowIndex counts children from 0, so "store_bowbtn4" is child 3;
// arrowOffset is how far the arrow sits to the right of the bow.
struct BowCase {
    const char* item;
    int bowIndex;
    float arrowOffset;
    float stringPower;
};

class ArcheryEquipTest : public ArcheryBowTest, public ::testing::WithParamInterface<BowCase> {};

// An item that names no bow falls back to the first one, and says so in the log.
TEST_P(ArcheryEquipTest, BowInUseIsShownAndHoldsItsArrowAtItsPlace) {
    const BowCase c = GetParam();
    // The round logs every frame of its scrolling background: keep room for the whole session,
    // so that a warning missing at the end was never logged rather than pushed out.
    const test::LogCapture log(1024);
    play("wait 1.5\n");
    // Stored once the session is up but before the level is entered, so that the round is set up
    // with this item.
    PrefsManager::SetLastSelectedItem_Key(c.item, "bows");
    then("press play\npress Candy_GameMode\npress Level1\nwait 2\n");
    GameObject& bundle = *bow().Bows_Bundles;
    ASSERT_EQ(bow().bow.get(), bundle.child(c.bowIndex));
    EXPECT_EQ(bow().bow->getComponent<SpriteRenderer>()->color().a, 1);
    EXPECT_FLOAT_EQ(bow().stringPower(), c.stringPower);
    ASSERT_TRUE(stillNocked());
    EXPECT_NEAR(nocked().transform().position().x - bow().bow->transform().position().x,
                c.arrowOffset, 1e-4);
    // The warning is expected exactly when the first bow appears without having been asked for:
    // "store_bowbtn9" ends at index 0 with a warning, "store_bowbtn1" at the same index without
    // one.
    EXPECT_EQ(log.contains("the first is used"),
              c.bowIndex == 0 && std::string(c.item) != "store_bowbtn1");
}

INSTANTIATE_TEST_SUITE_P(ArcheryItems, ArcheryEquipTest,
                         ::testing::Values(BowCase{"store_bowbtn1", 0, 0.6f, 3},
                                           BowCase{"store_bowbtn4", 3, 0.3f, 6},
                                           BowCase{"store_bowbtn6", 5, 0.3f, 8},
                                           BowCase{"store_bowbtn9", 0, 0.6f, 3},
                                           BowCase{"", 0, 0.6f, 3}));

// The same fallback for arrows: an unknown name gives the first child of the bundle, and the
// nocked arrow carries that one's power consumption of 1.
TEST_F(ArcheryBowTest, UnknownArrowItemNocksTheFirstArrow) {
    play("wait 1.5\n");
    PrefsManager::SetLastSelectedItem_Key("store_arrowbtn0", "arrows");
    then("press play\npress Candy_GameMode\npress Level1\nwait 2\n");
    ASSERT_TRUE(stillNocked());
    EXPECT_EQ(bow().arrowTemplate.get(), bow().Arrows_Bundles->child(0));
    EXPECT_EQ(nocked().getComponent<TargetHitter>()->arrow_power_consumption, 1);
}

// A release while paused looses nothing; the arrow stays on the bow to be drawn afresh.
TEST_F(ArcheryBowTest, ReleaseWhilePausedShootsNothingAndKeepsTheArrowUsable) {
    play(kToFirstArrow);
    then("pointer-down " + pixelFromBow(-3, 0) + "\nwait 0.2\n");
    // The draw has to be under way before the pause, or the release below would have nothing to
    // cancel.
    ASSERT_TRUE(ArrowController::arrowPrepared);
    // Paused from elsewhere (another finger on the pause button) while the pointer draws.
    object("gameManager").getComponent<UI_Manager>()->tap_uibtns(3);
    then("pointer-up\nwait 0.2\n");
    EXPECT_TRUE(stillNocked());
    EXPECT_TRUE(ArrowController::arrowSettled);
    EXPECT_FALSE(ArrowController::arrowShot);
    EXPECT_EQ(timesPlayed("release"), 0);
    EXPECT_EQ(timesPlayed("swoosh"), 0);
    // The string has to snap back too, not just keep its arrow.
    EXPECT_EQ(stringMiddle(), bow().stringRestPosition);
    then("press pauseresumebtn\nwait 0.2\n");
    EXPECT_TRUE(stillNocked()) << "the tap that resumes is no shot";
    then(drawAndLoose(-3, 0));
    EXPECT_FALSE(stillNocked());
    // A full-speed shot after resuming shows that the cancelled draw left nothing behind that
    // weakens or blocks the next.
    EXPECT_NEAR(bow().arrow->getComponent<Rigidbody>()->velocity().x, 50, 0.01);
}

TEST_F(ArcheryBowTest, TapOnARoundButtonInsideTheBoundsLoosesNoArrow) {
    play(kToFirstArrow);
    then("press settingbtn\nwait 0.2\npress settingbtn\nwait 0.2\n");
    EXPECT_TRUE(stillNocked());
    EXPECT_FALSE(ArrowController::arrowPrepared);
}

TEST_F(ArcheryBowTest, CameraDriftsAfterTheArrowAndComesHomeForTheNext) {
    play(kToFirstArrow);
    GameObject& camera = Camera::main(engine().scene())->gameObject();
    EXPECT_EQ(camera.transform().position(), (Vec3{0, 0, -9.32f}));
    then(drawAndLoose(-3, 0) + "wait 0.1\n");
    // Taken while the arrow is still in flight; further down it is gone, and this reference must
    // not be used there.
    GameObject& arrow = *bow().arrow;
    const Vec3 before = camera.transform().position();
    then("wait 0.01\n");
    // Starts from the camera before the frame but uses the arrow's place after it: the arrow moves
    // first and the camera follows to the new position. The wait is shorter than a frame, and
    // exactly one frame's step of 1/60 is expected.
    const Vec3 expected =
        Vec3::lerp(before, arrow.transform().position(), static_cast<float>(1.0 / 60));
    const Vec3 after = camera.transform().position();
    EXPECT_NEAR(after.x, expected.x, 1e-4) << "a frame's share of the way to the arrow";
    // Guards the next check: were the arrow not below the camera's height, a y of 0 would not show
    // that the camera is kept from sinking.
    ASSERT_LT(expected.y, 0);
    EXPECT_EQ(after.y, 0) << "the arrow flies low: following it down would show under the ground";
    EXPECT_EQ(after.z, -9.32f);
    then("wait 0.3\n");
    const Vec3 left = camera.transform().position();
    then("wait 0.3\n");
    EXPECT_EQ(camera.transform().position(), left) << "its arrow is gone: it stays put";
    then("wait 1\n");
    ASSERT_FALSE(ArrowController::arrowShot) << "the arrow ended at the wall and the next is on";
    EXPECT_EQ(camera.transform().position(), (Vec3{0, 0, -9.32f}));
}

// Steep and low shots: whichever way the camera follows, the sky fills the screen and the
// ground's foot stays at or below its bottom edge, never a band of nothing.
TEST_F(ArcheryBowTest, WhileFollowingAnArrowTheViewShowsOnlyScenery) {
    // The shot goes the opposite way from the pointer, so these three fly steeply up, down to the
    // right, and back to the left.
    for (const Vec2 fromBow : {Vec2{-1.5f, -3}, Vec2{-2, 2}, Vec2{3, -1}}) {
        play(kToFirstArrow);
        then(drawAndLoose(fromBow.x, fromBow.y));
        // Fifteen looks, 0.1 s apart, cover 1.5 s of the follow rather than just its end.
        for (int frame = 0; frame < 15; ++frame) {
            then("wait 0.1\n");
            // Screen coordinates grow downwards here: top must be at or above 0 and bottom at or
            // past 600 for the sky to cover the full 1024 by 600.
            const DrawnRect sky = drawnOnce("sky");
            EXPECT_LE(sky.left, 0);
            EXPECT_LE(sky.top, 0) << "shot towards " << fromBow.x << ", " << fromBow.y;
            EXPECT_GE(sky.right, 1024);
            EXPECT_GE(sky.bottom, 600);
            // The ground is drawn in several tiles, so the lowest foot is what counts. Starting
            // from 0 makes a frame with no ground fail the check.
            float groundFoot = 0;
            for (const DrawnRect& tile : drawFrame().of("ground"))
                groundFoot = std::max(groundFoot, tile.bottom);
            // Half a pixel of slack for rounding.
            EXPECT_GE(groundFoot, 600 - 0.5f);
        }
        // The next direction then starts from a fresh session, with the camera at home and a new
        // arrow.
        endSession();
    }
}

}  // namespace
}  // namespace qp
