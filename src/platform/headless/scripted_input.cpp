#include "platform/headless/scripted_input.hpp"

#include "platform/input.hpp"
#include "platform/log.hpp"

namespace qp {

std::uint64_t ScriptedInput::nextFrame() const {
    return driver_.engine().clock().frameCount + 1;
}

void ScriptedInput::pointerDown(std::uint64_t frame, Vec2 position) {
    add(frame, {Kind::PointerDown, 0, position});
}
void ScriptedInput::pointerMove(std::uint64_t frame, Vec2 position) {
    add(frame, {Kind::PointerMove, 0, position});
}
void ScriptedInput::pointerUp(std::uint64_t frame) {
    add(frame, {Kind::PointerUp, 0, {}});
}

void ScriptedInput::tap(std::uint64_t frame, Vec2 position) {
    pointerDown(frame, position);
    pointerUp(frame);
}

void ScriptedInput::touchDown(std::uint64_t frame, int fingerId, Vec2 position) {
    add(frame, {Kind::TouchDown, fingerId, position});
}
void ScriptedInput::touchMove(std::uint64_t frame, int fingerId, Vec2 position) {
    add(frame, {Kind::TouchMove, fingerId, position});
}
void ScriptedInput::touchUp(std::uint64_t frame, int fingerId) {
    add(frame, {Kind::TouchUp, fingerId, {}});
}
void ScriptedInput::touchCancel(std::uint64_t frame, int fingerId) {
    add(frame, {Kind::TouchCancel, fingerId, {}});
}

void ScriptedInput::backKey(std::uint64_t frame) {
    add(frame, {Kind::BackDown, 0, {}});
    add(frame + 1, {Kind::BackUp, 0, {}});
}

void ScriptedInput::backKeyDown(std::uint64_t frame) {
    add(frame, {Kind::BackDown, 0, {}});
}
void ScriptedInput::backKeyUp(std::uint64_t frame) {
    add(frame, {Kind::BackUp, 0, {}});
}

void ScriptedInput::key(std::uint64_t frame, Key key) {
    keyDown(frame, key);
    keyUp(frame + 1, key);
}
void ScriptedInput::keyDown(std::uint64_t frame, Key key) {
    add(frame, {.kind = Kind::KeyDown, .key = key});
}
void ScriptedInput::keyUp(std::uint64_t frame, Key key) {
    add(frame, {.kind = Kind::KeyUp, .key = key});
}

void ScriptedInput::padPlugged(std::uint64_t frame) {
    add(frame, {.kind = Kind::PadPlugged});
}
void ScriptedInput::padUnplugged(std::uint64_t frame) {
    add(frame, {.kind = Kind::PadUnplugged});
}
void ScriptedInput::padButton(std::uint64_t frame, PadButton button) {
    padButtonDown(frame, button);
    padButtonUp(frame + 1, button);
}
void ScriptedInput::padButtonDown(std::uint64_t frame, PadButton button) {
    add(frame, {.kind = Kind::PadDown, .button = button});
}
void ScriptedInput::padButtonUp(std::uint64_t frame, PadButton button) {
    add(frame, {.kind = Kind::PadUp, .button = button});
}
void ScriptedInput::padAxis(std::uint64_t frame, PadAxis axis, float value) {
    add(frame, {.kind = Kind::PadAxisMoved, .axis = axis, .value = value});
}

void ScriptedInput::add(std::uint64_t frame, Event event) {
    const std::uint64_t next = nextFrame();
    if (frame < next) {
        log::warn("scripted input for frame {} comes after that frame; it goes into frame {}",
                  frame, next);
        frame = next;
    }
    due_.emplace(frame, event);
}

void ScriptedInput::feed(const Event& e) {
    Input& input = driver_.engine().input();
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
    }
}

void ScriptedInput::stepFrame() {
    const auto [first, last] = due_.equal_range(nextFrame());
    for (auto it = first; it != last; ++it) feed(it->second);
    due_.erase(first, last);
    driver_.stepFrames(1);
}

void ScriptedInput::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame();
}

void ScriptedInput::runFor(double seconds) {
    const Engine& engine = driver_.engine();
    const double end = engine.clock().realTime + seconds - 1e-9;
    while (engine.clock().realTime < end) stepFrame();
}

}  // namespace qp
