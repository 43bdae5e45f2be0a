#pragma once

#include <cstdint>
#include <functional>

#include "platform/input_devices.hpp"
#include "platform/math.hpp"

namespace qp {

class Engine;

// One thing from outside the game that the simulation hears: what a front end (the window's
// event pump, a script, the built-in player) feeds into Input, and the window's focus coming
// and going. Recording these with the tick they apply to, and feeding them back at the same
// ticks, plays a round again.
struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        BackDown,
        BackUp,
        KeyDown,
        KeyUp,
        PadPlugged,
        PadUnplugged,
        PadDown,
        PadUp,
        PadAxisMoved,
        FocusLost,
        FocusGained,
        Count
    };
    Kind kind = Kind::PointerMove;
    int fingerId = 0;
    Vec2 position;
    Key key = Key::Other;
    PadButton button = PadButton::Other;
    PadAxis axis = PadAxis::LeftX;
    float value = 0;

    bool operator==(const InputEvent&) const = default;
};

// Hears every event as it is fed, before the tick it applies to.
using InputObserver = std::function<void(const InputEvent&)>;

// Feeds one event into the engine the way its front end would.
void applyInputEvent(Engine& engine, const InputEvent& event);

}  // namespace qp
