/*
 * Keeps keys, controller buttons and axes, and copies what is held out of Input and back in. Each
 * event call tells the observer and then updates the same Button records that endFrame() clears,
 * while axes simply keep their last value. held() and restoreHeld() are a pair run between ticks:
 * they carry what is down or used, but not what was pressed or released in a frame.
 */
#include <algorithm>
#include <cmath>

#include "platform/input.hpp"
#include "platform/log.hpp"

// The keyboard and game controller half of Input.
namespace qp {

namespace {

// A stick pushed less than this is resting in the hand, not being used.
constexpr float kStickInUse = 0.5f;

bool isTrigger(PadAxis axis) {
    return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

}  // namespace

// Marks both sources, because backHeld() and backPressed() accept either one; marking one alone
// would let the other trigger the same action again.
void Input::useBack() {
    back_.used = true;
    padButtons_[indexOf(PadButton::B)].used = true;
}

void Input::keyDown(Key key) {
    notify({.kind = InputEvent::Kind::KeyDown, .key = key});
    lastDevice_ = InputDevice::Keyboard;
    keys_[indexOf(key)].press();
}

void Input::keyUp(Key key) {
    notify({.kind = InputEvent::Kind::KeyUp, .key = key});
    keys_[indexOf(key)].release();
}

void Input::padConnected() {
    notify({.kind = InputEvent::Kind::PadPlugged});
    ++padCount_;
}

void Input::padDisconnected() {
    notify({.kind = InputEvent::Kind::PadUnplugged});
    if (padCount_ == 0) {
        log::warn("a controller was unplugged while none was known to be plugged in");
        return;
    }
    // With two controllers plugged in, losing one takes the count to 1 and leaves buttons and
    // sticks as they are.
    if (--padCount_ > 0) return;
    padLost_ = true;
    letGoOfPad();
}

void Input::letGoOfPad() {
    // release() does nothing to buttons already up, so padReleased() reports just those that were
    // down when the controller went.
    for (Button& button : padButtons_) button.release();
    padAxes_.fill(0);
}

void Input::padButtonDown(PadButton button) {
    notify({.kind = InputEvent::Kind::PadDown, .button = button});
    lastDevice_ = InputDevice::Pad;
    padButtons_[indexOf(button)].press();
}

void Input::padButtonUp(PadButton button) {
    notify({.kind = InputEvent::Kind::PadUp, .button = button});
    padButtons_[indexOf(button)].release();
}

void Input::padAxis(PadAxis axis, float value) {
    // Checked before the clamp, which would let NaN through and would turn an infinity into a full
    // push.
    if (!std::isfinite(value)) {
        log::warn("controller axis {} reported {}; read as 0", indexOf(axis), value);
        value = 0;
    }
    value = std::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    notify({.kind = InputEvent::Kind::PadAxisMoved, .axis = axis, .value = value});
    // A stick resting at 0.2 is still stored below, but does not take lastDevice_ away from the
    // keyboard or pointer.
    if (std::abs(value) >= kStickInUse) lastDevice_ = InputDevice::Pad;
    padAxes_[indexOf(axis)] = value;
}

namespace {

// Bit i stands for the enum value i: with Left (0) and Up (2) down, the result is 1 | 4 = 5.
// restoreHeld() reads the bits by the same numbering, so reordering the enum changes what a stored
// mask means.
template <typename E, typename Button>
std::uint32_t bitsWhere(const PerEnum<E, Button>& buttons, bool (*test)(const Button&)) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (test(buttons[i])) bits |= 1u << i;
    return bits;
}

}  // namespace

HeldInput Input::held() const {
    const auto isDown = [](const Button& b) { return b.down; };
    const auto isUsed = [](const Button& b) { return b.used; };
    return {.pointerPosition = pointerPosition_,
            .pointerDown = pointer_.down,
            .backDown = back_.down,
            .backUsed = back_.used,
            .keysDown = bitsWhere<Key, Button>(keys_, isDown),
            .keysUsed = bitsWhere<Key, Button>(keys_, isUsed),
            .padDown = bitsWhere<PadButton, Button>(padButtons_, isDown),
            .padUsed = bitsWhere<PadButton, Button>(padButtons_, isUsed),
            .padAxes = padAxes_,
            .padCount = padCount_,
            .lastDevice = lastDevice_};
}

// Writes the state directly, without notify(), so the observer hears no events for it. Touches and
// pointer edges are left as they are.
void Input::restoreHeld(const HeldInput& held) {
    // With pressed left false, held() is true for a key that is down and unused while fresh() is
    // not, so no action fires a second time.
    const auto hold = [](Button& b, bool down, bool used) { b = {down, false, false, used}; };
    pointerPosition_ = onGrid(held.pointerPosition);
    hold(pointer_, held.pointerDown, false);
    hold(back_, held.backDown, held.backUsed);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        hold(keys_[i], (held.keysDown >> i) & 1u, (held.keysUsed >> i) & 1u);
    for (std::size_t i = 0; i < padButtons_.size(); ++i)
        hold(padButtons_[i], (held.padDown >> i) & 1u, (held.padUsed >> i) & 1u);
    padAxes_ = held.padAxes;
    // A negative count would slip past the check for 0 in padDisconnected().
    padCount_ = std::max(0, held.padCount);
    lastDevice_ = held.lastDevice;
}

bool Input::pausePressed() const {
    return keyPressed(Key::P) || padPressed(PadButton::Start);
}

}  // namespace qp
