/*
 * Plays scripted key, pad and pointer input through whole sessions and checks what the game then
 * holds: active canvases, the bow's aim, the shot's velocity, the hint's words and the stored
 * settings. A shared script walks from the menu into a round by keyboard; then() sends further
 * steps to the same session, and the scene or the static field structs are read between steps. Two
 * tests instead play a longer script from the fixtures folder up to a completed level.
 */
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/bow_draw.hpp"
#include "flow/first_shot_hint.hpp"
#include "flow/ui_manager.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/line_renderer.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_text.hpp"
#include "state/shared_state.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// The last Return is the press that starts the level. The test about a press that starts the round
// repeats this script with Space held down in its place, so the two must change together.
constexpr const char* kRoundByKeys =
    "wait 1.5\nkey tab\nkey return\nkey return\nkey return\nwait 1.5\n";
// Must match the spelling under which the game stores the stars, since the winning tests read
// their result through it.
constexpr const char* kLevel1Stars = "Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode0";

// A file that cannot be opened gives an empty script and no error here, so a misspelt name shows
// up only in the checks that follow.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(QP_TEST_FIXTURES) + "/scripts/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeysRoundTest : public test::SessionTest {
  protected:
    // Looked up anew on each call, so no pointer is kept from one session to the next. It needs a
    // loaded scene with a gameManager.
    ArrowController& bow() { return *object("gameManager").getComponent<ArrowController>(); }
    // The middle of the bow's string as it is drawn.
    Vec3 stringMiddle() { return bow().bowStringLinerenderer->getPosition(1); }
    // Shot arrows fly under the parent the bow controller hands them to.
    GameObject* flyingArrow() {
        GameObject& shot = *bow().gameManager;
        // Only direct children are searched and the first match wins. Null means no arrow is
        // there, so callers assert before they use the result.
        for (int i = 0; i < shot.childCount(); ++i)
            if (shot.child(i)->name() == "arrow") return shot.child(i);
        return nullptr;
    }
};

TEST_F(KeysRoundTest, TheKeyboardAloneNavigatesToARoundAndBackHome) {
    play(kRoundByKeys);
    EXPECT_TRUE(object("game_playCanvas").activeSelf());
    EXPECT_EQ(UI_ManagerFields::mode_level, 0);
    EXPECT_TRUE(ArrowControllerFields::arrowSettled) << "an arrow waits on the bow";
    // Return presses whatever the three Lefts have reached, so this line depends on the layout of
    // the controls that Escape brings up.
    then("key escape\nkey left\nkey left\nkey left\nkey return\n");
    EXPECT_FALSE(object("game_playCanvas").activeSelf());
    EXPECT_TRUE(object("game_mainMenuCanvas").activeSelf());
}

// The bow shows the pull growing over the hold, as it does for the pointer; the shot flies
// where the keys turned the bow, at the speed of the draw.
TEST_F(KeysRoundTest, HoldingSpaceDrawsAndLettingGoShootsAlongTheAim) {
    play(std::string(kRoundByKeys) + "key-down left\nwait 0.5\nkey-up left\n");
    const float aim = bow().keyAim();
    // Half a second of turning adds half of kTurnSpeed to the start angle; the 2 degrees of
    // tolerance allow for the hold being counted in frames.
    EXPECT_NEAR(aim, ArrowController::kStartAim + 0.5f * ArrowController::kTurnSpeed, 2);
    EXPECT_NEAR(bow().bow->transform().eulerAngles().z, aim, 0.01f) << "the bow turns at once";
    then("key-down space\nwait 0.5\n");
    // The string's middle rests at x = -0.44 and moves left by the pull, so a pull of 0.5 puts it
    // near -0.94 and a full one at -1.44. The hold is 1.5 seconds by the second reading, yet the
    // pull must stop at 1.
    const float halfDraw = -stringMiddle().x - 0.44f;
    EXPECT_NEAR(halfDraw, 0.5f, 0.05f);
    then("wait 1\n");
    EXPECT_NEAR(-stringMiddle().x - 0.44f, 1, 1e-5) << "held at a full draw";
    then("key-up space\n");
    GameObject* arrow = flyingArrow();
    ASSERT_NE(arrow, nullptr);
    // Read straight after the release, with no wait between, so direction and speed are still
    // those of the launch.
    const Vec3 v = arrow->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(std::atan2(v.y, v.x) * kRadToDeg, aim, 1);
    EXPECT_NEAR(std::hypot(v.x, v.y), bow_draw::kFullDrawSpeed, 1);
}

TEST_F(KeysRoundTest, TheStickAimsAndTheTriggerDraws) {
    play(std::string(kRoundByKeys) + "pad-axis leftx 0\npad-axis lefty -1\npad-axis lefty 0\n");
    EXPECT_FLOAT_EQ(bow().keyAim(), ArrowController::kHighestAim) << "straight up is held";
    // Up is negative on this axis, so equal parts right and up give atan2(0.7071, 0.7071), which
    // is 45 degrees. Bringing both axes back to zero must not count as a new aim.
    then("pad-axis leftx 0.7071\npad-axis lefty -0.7071\npad-axis leftx 0\npad-axis lefty 0\n");
    EXPECT_NEAR(bow().keyAim(), 45, 0.1f) << "the aim stays when the stick is let go";
    then("pad-axis righttrigger 1\nwait 0.3\npad-axis righttrigger 0\n");
    ASSERT_NE(flyingArrow(), nullptr);
}

TEST_F(KeysRoundTest, APressThatStartsTheRoundDoesNotDrawTheBow) {
    play("wait 1.5\nkey tab\nkey return\nkey return\nkey-down space\nwait 3\n");
    EXPECT_TRUE(object("game_playCanvas").activeSelf());
    EXPECT_FALSE(ArrowControllerFields::arrowPrepared) << "Space pressed Level1; it draws nothing";
    // The key has to come up and go down again before it draws; the long hold above must not turn
    // into a draw by itself.
    then("key-up space\nkey-down space\nwait 0.2\n");
    EXPECT_TRUE(ArrowControllerFields::arrowPrepared);
}

TEST_F(KeysRoundTest, TheFirstShotHintNamesTheControlsLastUsed) {
    // Finds the text again on each call, so every check sees the words left by the latest step.
    const auto words = [&] { return object("hint_text").getComponent<UiText>()->text(); };
    play(kRoundByKeys);
    ASSERT_TRUE(object("hint_text").activeSelf());
    EXPECT_EQ(words(), FirstShotHint::kKeyWords);
    then("pad-axis leftx 0.9\npad-axis leftx 0\n");
    EXPECT_EQ(words(), FirstShotHint::kPadWords);
    then("pointer-down 300 300\n");
    EXPECT_EQ(words(), FirstShotHint::kPointerWords);
}

// Shown until the first shot, then never again: the store remembers it for later starts.
TEST_F(KeysRoundTest, TheFirstShotHintGoesForGoodOnceAnArrowIsShot) {
    play(kRoundByKeys);
    ASSERT_TRUE(object("hint_text").activeSelf());
    // The wait after the shot lets the next arrow settle, which is when a hint tied to a waiting
    // arrow would show again.
    then("key-down space\nwait 0.5\nkey-up space\nwait 2\n");
    ASSERT_TRUE(ArrowControllerFields::arrowSettled) << "the next arrow waits on the bow";
    EXPECT_FALSE(object("hint_text").activeSelf());
    EXPECT_EQ(engine().settings().getInt("FirstShotHint_Seen"), 1);
    endSession();
    play(kRoundByKeys);
    ASSERT_TRUE(ArrowControllerFields::arrowSettled);
    EXPECT_FALSE(object("hint_text").activeSelf());
}

TEST_F(KeysRoundTest, AControllerUnpluggedMidRoundPausesIt) {
    play(std::string(kRoundByKeys) + "pad-axis leftx 0.1\n");
    ASSERT_FALSE(UI_ManagerFields::gamepause_status);
    // The event goes straight to the input, stamped for the next frame, so one frame has to be
    // stepped before its effect can be seen.
    runner_->input().padUnplugged(runner_->input().nextFrame());
    runner_->input().stepFrames(1);
    EXPECT_TRUE(UI_ManagerFields::gamepause_status);
    EXPECT_TRUE(object("GamePlay_PausePanel").activeSelf());
}

TEST_F(KeysRoundTest, TheKeyboardAloneWinsCandyLevelOne) {
    play(fixture("keyboard_wins_candy_level1.txt"));
    EXPECT_EQ(engine().settings().getFloat(kLevel1Stars), 3);
    EXPECT_TRUE(object("level_complete").activeSelf());
    // The stars alone would not show how the level was won; this confirms that the last input came
    // from the keyboard.
    EXPECT_EQ(engine().input().lastDevice(), InputDevice::Keyboard);
}

TEST_F(KeysRoundTest, AControllerAloneWinsCandyLevelOne) {
    play(fixture("pad_wins_candy_level1.txt"));
    EXPECT_EQ(engine().settings().getFloat(kLevel1Stars), 3);
    EXPECT_TRUE(object("level_complete").activeSelf());
    EXPECT_EQ(engine().input().lastDevice(), InputDevice::Pad);
}

}  // namespace
}  // namespace qp
