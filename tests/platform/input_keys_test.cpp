/*
 * Feeds key, pad and pointer events straight into an Input and checks what it answers before and
 * after endFrame, which closes a frame. Pressed and released are edges that endFrame clears, while
 * held lasts until the up event or until the press is used. The tests build their own Input
 * objects, so no engine or scene is involved and nothing carries over between tests.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/input.hpp"

namespace qp {
namespace {

TEST(InputKeysTest, AKeyIsPressedOnceHeldUntilLetGoAndReleasedOnce) {
    Input in;
    in.keyDown(Key::Space);
    EXPECT_TRUE(in.keyPressed(Key::Space));
    EXPECT_TRUE(in.keyHeld(Key::Space));
    EXPECT_FALSE(in.keyHeld(Key::Tab));
    in.endFrame();
    EXPECT_FALSE(in.keyPressed(Key::Space));
    EXPECT_TRUE(in.keyHeld(Key::Space));
    in.keyUp(Key::Space);
    EXPECT_TRUE(in.keyReleased(Key::Space));
    EXPECT_FALSE(in.keyHeld(Key::Space));
    in.endFrame();
    EXPECT_FALSE(in.keyReleased(Key::Space));
}

TEST(InputKeysTest, AUsedKeyIsNotHeldForAnyoneUntilItIsPressedAgain) {
    Input in;
    in.keyDown(Key::Return);
    in.useKey(Key::Return);
    EXPECT_FALSE(in.keyPressed(Key::Return));
    in.endFrame();
    EXPECT_FALSE(in.keyHeld(Key::Return)) << "still down, but used";
    // The release has to come first: it ends the used state, so the keyDown after it counts as a
    // new press.
    in.keyUp(Key::Return);
    in.endFrame();
    in.keyDown(Key::Return);
    EXPECT_TRUE(in.keyPressed(Key::Return));
}

TEST(InputKeysTest, BIsTheBackKeyAndStartOrPPauses) {
    Input in;
    in.padConnected();
    in.padButtonDown(PadButton::B);
    EXPECT_TRUE(in.backPressed());
    in.useBack();
    EXPECT_FALSE(in.backHeld());
    in.endFrame();
    in.padButtonDown(PadButton::Start);
    EXPECT_TRUE(in.pausePressed());
    in.endFrame();
    in.keyDown(Key::P);
    EXPECT_TRUE(in.pausePressed());
}

TEST(InputKeysTest, TheLastControllerUnpluggedLetsGoOfEverythingOnIt) {
    Input in;
    in.padConnected();
    // Plugs are counted. The first unplug takes the count from 2 to 1 and leaves A held; only the
    // step to 0 lets go of the button and centres the stick.
    in.padConnected();
    in.padButtonDown(PadButton::A);
    in.padAxis(PadAxis::LeftX, 0.9f);
    in.endFrame();
    in.padDisconnected();
    EXPECT_FALSE(in.padLost()) << "another is still plugged in";
    EXPECT_TRUE(in.padHeld(PadButton::A));
    in.padDisconnected();
    EXPECT_TRUE(in.padLost());
    EXPECT_FALSE(in.padHeld(PadButton::A));
    EXPECT_TRUE(in.padReleased(PadButton::A));
    EXPECT_EQ(in.padAxisValue(PadAxis::LeftX), 0);
    in.endFrame();
    EXPECT_FALSE(in.padLost());
    // The count is already 0 here and must not go to -1.
    in.padDisconnected();
    EXPECT_EQ(in.padCount(), 0) << "an unplug with none plugged in is logged and ignored";
}

struct AxisCase {
    PadAxis axis;
    float given;
    // What padAxisValue gives back: sticks are held to -1..1 and triggers to 0..1. A value that is
    // not finite reads as 0, so an infinite trigger gives 0 and not 1.
    float read;
};

class PadAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(PadAxisTest, IsHeldToItsRange) {
    Input in;
    in.padAxis(GetParam().axis, GetParam().given);
    EXPECT_EQ(in.padAxisValue(GetParam().axis), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PadAxisTest,
    ::testing::Values(AxisCase{PadAxis::LeftX, -0.5f, -0.5f}, AxisCase{PadAxis::LeftY, -3, -1},
                      AxisCase{PadAxis::RightX, 7, 1}, AxisCase{PadAxis::RightTrigger, -0.5f, 0},
                      AxisCase{PadAxis::LeftX, std::numeric_limits<float>::quiet_NaN(), 0},
                      AxisCase{PadAxis::LeftTrigger, std::numeric_limits<float>::infinity(), 0}));

TEST(InputKeysTest, TheLastDeviceUsedIsTheLastOnePressed) {
    Input in;
    EXPECT_EQ(in.lastDevice(), InputDevice::Pointer);
    in.keyDown(Key::Tab);
    EXPECT_EQ(in.lastDevice(), InputDevice::Keyboard);
    // A deflection of 0.2 is too small to count as use and 0.8 is enough, so the threshold lies
    // somewhere between them.
    in.padAxis(PadAxis::LeftX, 0.2f);
    EXPECT_EQ(in.lastDevice(), InputDevice::Keyboard) << "a stick resting in the hand";
    in.padAxis(PadAxis::LeftX, 0.8f);
    EXPECT_EQ(in.lastDevice(), InputDevice::Pad);
    in.pointerMove({1, 1});
    EXPECT_EQ(in.lastDevice(), InputDevice::Pad) << "a mouse nudged is not a mouse used";
    in.pointerDown({1, 1});
    EXPECT_EQ(in.lastDevice(), InputDevice::Pointer);
}

}  // namespace
}  // namespace qp
