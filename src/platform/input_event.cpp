/*
 * Routes a recorded or scripted event to the call a live front end would make, so both take the
 * same path through Input, with its snapping, warnings and observer. Each kind reads just the
 * fields that belong to it, and the rest of the event is ignored.
 */
#include "platform/input_event.hpp"

#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"

namespace qp {

void applyInputEvent(Engine& engine, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    Input& input = engine.input();
    switch (e.kind) {
        case Kind::PointerDown:
            input.pointerDown(e.position);
            break;
        case Kind::PointerMove:
            input.pointerMove(e.position);
            break;
        case Kind::PointerUp:
            input.pointerUp();
            break;
        case Kind::TouchDown:
            input.touchDown(e.fingerId, e.position);
            break;
        case Kind::TouchMove:
            input.touchMove(e.fingerId, e.position);
            break;
        case Kind::TouchUp:
            input.touchUp(e.fingerId);
            break;
        case Kind::TouchCancel:
            input.touchCancel(e.fingerId);
            break;
        case Kind::BackDown:
            input.backKeyDown();
            break;
        case Kind::BackUp:
            input.backKeyUp();
            break;
        case Kind::KeyDown:
            input.keyDown(e.key);
            break;
        case Kind::KeyUp:
            input.keyUp(e.key);
            break;
        case Kind::PadPlugged:
            input.padConnected();
            break;
        case Kind::PadUnplugged:
            input.padDisconnected();
            break;
        case Kind::PadDown:
            input.padButtonDown(e.button);
            break;
        case Kind::PadUp:
            input.padButtonUp(e.button);
            break;
        case Kind::PadAxisMoved:
            input.padAxis(e.axis, e.value);
            break;
        case Kind::FocusLost:
        case Kind::FocusGained:
            // Focus goes through the device rather than straight to Input; both kinds share one
            // call, with true for gained and false for lost.
            engine.device().notifyFocus(e.kind == Kind::FocusGained);
            break;
        // Count is the number of kinds, not an event. Naming it here in place of a default lets
        // the compiler warn when a new kind has no case.
        case Kind::Count:
            break;
    }
}

}  // namespace qp
