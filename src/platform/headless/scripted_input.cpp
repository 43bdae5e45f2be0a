/*
 * Queues input events by frame number and applies them just before that frame is ticked. The calls
 * that take a frame build an event and pass it to add(), which files it in due_; stepFrame() takes
 * out what is due, applies it in order and ticks the driver once. Step through this class while
 * events are waiting: a tick made straight on the driver does not look at due_, and events are
 * looked up by exact frame number.
 */
#include "platform/headless/scripted_input.hpp"

#include "platform/log.hpp"

namespace qp {

// With a frameCount of 7 this gives 8, the key stepFrame() looks events up by.
std::uint64_t ScriptedInput::nextFrame() const {
    return driver_.engine().clock().frameCount + 1;
}

void ScriptedInput::pointerDown(std::uint64_t frame, Vec2 position) {
    add(frame, {.kind = Kind::PointerDown, .position = position});
}
void ScriptedInput::pointerMove(std::uint64_t frame, Vec2 position) {
    add(frame, {.kind = Kind::PointerMove, .position = position});
}
void ScriptedInput::pointerUp(std::uint64_t frame) {
    add(frame, {.kind = Kind::PointerUp});
}

void ScriptedInput::tap(std::uint64_t frame, Vec2 position) {
    pointerDown(frame, position);
    pointerUp(frame);
}

void ScriptedInput::touchDown(std::uint64_t frame, int fingerId, Vec2 position) {
    add(frame, {.kind = Kind::TouchDown, .fingerId = fingerId, .position = position});
}
void ScriptedInput::touchMove(std::uint64_t frame, int fingerId, Vec2 position) {
    add(frame, {.kind = Kind::TouchMove, .fingerId = fingerId, .position = position});
}
void ScriptedInput::touchUp(std::uint64_t frame, int fingerId) {
    add(frame, {.kind = Kind::TouchUp, .fingerId = fingerId});
}
void ScriptedInput::touchCancel(std::uint64_t frame, int fingerId) {
    add(frame, {.kind = Kind::TouchCancel, .fingerId = fingerId});
}

// For frame 10 the key goes down in 10 and up in 11. If frame 20 is already next, add() moves both
// events to 20 and they become a press and release within one frame.
void ScriptedInput::backKey(std::uint64_t frame) {
    add(frame, {.kind = Kind::BackDown});
    add(frame + 1, {.kind = Kind::BackUp});
}

void ScriptedInput::backKeyDown(std::uint64_t frame) {
    add(frame, {.kind = Kind::BackDown});
}
void ScriptedInput::backKeyUp(std::uint64_t frame) {
    add(frame, {.kind = Kind::BackUp});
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
    // A multimap puts equal keys in insertion order, which is what keeps a down ahead of its up in
    // tap().
    due_.emplace(frame, event);
}

void ScriptedInput::stepFrame() {
    // An exact match is enough because add() files nothing under a frame that has already run.
    const auto [first, last] = due_.equal_range(nextFrame());
    for (auto it = first; it != last; ++it) applyInputEvent(driver_.engine(), it->second);
    due_.erase(first, last);
    driver_.stepFrames(1);
}

void ScriptedInput::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame();
}

// Steps through stepFrame() rather than the driver's own runFor(), which would tick without
// feeding the queued events.
void ScriptedInput::runFor(double seconds) {
    const Engine& engine = driver_.engine();
    const double end = engine.clock().realTime + seconds - 1e-9;
    while (engine.clock().realTime < end) stepFrame();
}

}  // namespace qp
