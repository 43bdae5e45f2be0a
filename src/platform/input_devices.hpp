#pragma once

#include <array>
#include <cstddef>

namespace qp {

// The keys the game answers to. Escape and the Android back key are not here: they are the
// back key of Input. Any other key a keyboard has is Other.
enum class Key { Left, Right, Up, Down, A, D, W, S, Space, Return, Tab, Shift, P, Other, Count };

// A game controller's buttons and axes, laid out as on an Xbox pad (A at the bottom).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Other,
    Count
};

// Sticks run -1..1 with y positive downwards, as controllers report them; triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What the player used last, so that hints can name its controls.
enum class InputDevice { Pointer, Keyboard, Pad };

template <typename E>
constexpr std::size_t indexOf(E e) {
    return static_cast<std::size_t>(e);
}

template <typename E, typename T>
using PerEnum = std::array<T, indexOf(E::Count)>;

// Held keys and buttons are written down one bit each.
static_assert(indexOf(Key::Count) <= 32 && indexOf(PadButton::Count) <= 32);

}  // namespace qp
