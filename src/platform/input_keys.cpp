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

void Input::useBack() {
    back_.used = true;
    padButtons_[indexOf(PadButton::B)].used = true;
}

void Input::keyDown(Key key) {
    lastDevice_ = InputDevice::Keyboard;
    keys_[indexOf(key)].press();
}

void Input::keyUp(Key key) {
    keys_[indexOf(key)].release();
}

void Input::padConnected() {
    ++padCount_;
}

void Input::padDisconnected() {
    if (padCount_ == 0) {
        log::warn("a controller was unplugged while none was known to be plugged in");
        return;
    }
    if (--padCount_ > 0) return;
    padLost_ = true;
    letGoOfPad();
}

void Input::letGoOfPad() {
    for (Button& button : padButtons_) button.release();
    padAxes_.fill(0);
}

void Input::padButtonDown(PadButton button) {
    lastDevice_ = InputDevice::Pad;
    padButtons_[indexOf(button)].press();
}

void Input::padButtonUp(PadButton button) {
    padButtons_[indexOf(button)].release();
}

void Input::padAxis(PadAxis axis, float value) {
    if (!std::isfinite(value)) {
        log::warn("controller axis {} reported {}; read as 0", indexOf(axis), value);
        value = 0;
    }
    value = std::clamp(value, isTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    if (std::abs(value) >= kStickInUse) lastDevice_ = InputDevice::Pad;
    padAxes_[indexOf(axis)] = value;
}

bool Input::pausePressed() const {
    return keyPressed(Key::P) || padPressed(PadButton::Start);
}

}  // namespace qp
