#include "input/play_controls.hpp"

#include <cmath>

#include "platform/input.hpp"
#include "platform/math.hpp"

namespace qp::play_controls {

namespace {

// Only a stick pushed most of the way aims: one springing back to its rest passes through
// smaller pushes that would turn the bow on the way.
constexpr float kStickAims = 0.75f;
constexpr float kTriggerDraws = 0.5f;

}  // namespace

float aimTurn(const Input& input) {
    const bool raise = input.keyHeld(Key::Left) || input.keyHeld(Key::Up) ||
                       input.keyHeld(Key::A) || input.keyHeld(Key::W);
    const bool lower = input.keyHeld(Key::Right) || input.keyHeld(Key::Down) ||
                       input.keyHeld(Key::D) || input.keyHeld(Key::S);
    return static_cast<float>(raise) - static_cast<float>(lower);
}

std::optional<float> stickAim(const Input& input) {
    const float x = input.padAxisValue(PadAxis::LeftX);
    // Controllers count y downwards.
    const float y = -input.padAxisValue(PadAxis::LeftY);
    if (std::hypot(x, y) < kStickAims) return std::nullopt;
    return std::atan2(y, x) * kRadToDeg;
}

bool drawHeld(const Input& input) {
    return input.keyHeld(Key::Space) || input.padHeld(PadButton::A) ||
           input.padAxisValue(PadAxis::RightTrigger) > kTriggerDraws;
}

}  // namespace qp::play_controls
