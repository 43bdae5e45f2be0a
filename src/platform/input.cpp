/*
 * Turns fed events into the state one frame reads. The public event calls snap a position if they
 * have one, tell the observer, then change the buttons, touch slots and pointer. The first finger
 * drives the pointer through the same pressPointer() and releasePointer() as the mouse, so both
 * leave the same edges. Events come first, then the frame reads, then endFrame() runs once:
 * pressed and released stay set until it clears them, so without it a press would be seen again in
 * the next frame.
 */
#include "platform/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace qp {

namespace {

bool hasEnded(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// True only for a change from up to down, so a repeated down event neither sets pressed again nor
// adds a pointer edge.
bool Input::Button::press() {
    if (down) return false;
    down = true;
    pressed = true;
    return true;
}

// Leaves pressed alone: after a down and up in one frame, held() is still true until endFrame().
bool Input::Button::release() {
    if (!down) return false;
    down = false;
    released = true;
    return true;
}

void Input::Button::endFrame() {
    pressed = released = false;
    // The used mark has to outlast the frame while the button stays down, or a long press would
    // read as held again one frame later.
    if (!down) used = false;
}

namespace {

// Far beyond any screen a place no longer matters, only that it can be written down.
constexpr float kFarthest = 1e6f;

}  // namespace

Vec2 Input::onGrid(Vec2 position) {
    const auto snap = [](float v) {
        // Must come before the clamp, which lets NaN through; NaN and infinities go to the far
        // limit on the side of their sign.
        if (!std::isfinite(v)) v = std::signbit(v) ? -kFarthest : kFarthest;
        // With 4 steps per pixel, 10.3 becomes 41.2, rounds to 41 and comes back as 10.25.
        return std::round(std::clamp(v, -kFarthest, kFarthest) * kPositionSteps) / kPositionSteps;
    };
    return {snap(position.x), snap(position.y)};
}

void Input::pointerDown(Vec2 position) {
    position = onGrid(position);
    notify({.kind = InputEvent::Kind::PointerDown, .position = position});
    pressPointer(position);
}

void Input::pointerMove(Vec2 position) {
    position = onGrid(position);
    notify({.kind = InputEvent::Kind::PointerMove, .position = position});
    pointerPosition_ = position;
}

void Input::pointerUp() {
    notify({.kind = InputEvent::Kind::PointerUp});
    releasePointer();
}

void Input::pressPointer(Vec2 position) {
    pointerPosition_ = position;
    lastDevice_ = InputDevice::Pointer;
    if (pointer_.press()) pointerEdges_.push_back({PointerEdge::Kind::Down, position});
}

void Input::releasePointer() {
    if (pointer_.release()) pointerEdges_.push_back({PointerEdge::Kind::Up, pointerPosition_});
}

bool Input::TouchSlot::live() const {
    return !hasEnded(touch.phase) && !deferredEnd;
}

Input::TouchSlot* Input::findLive(int fingerId) {
    for (TouchSlot& slot : touches_)
        if (slot.touch.fingerId == fingerId && slot.live()) return &slot;
    return nullptr;
}

void Input::touchDown(int fingerId, Vec2 position) {
    position = onGrid(position);
    notify({.kind = InputEvent::Kind::TouchDown, .fingerId = fingerId, .position = position});
    if (findLive(fingerId)) {
        log::warn("finger {} touched down while already down; taken as a move", fingerId);
        // Calls moveTouch() and not touchMove(), so the observer hears this one event once.
        moveTouch(fingerId, position);
        return;
    }
    // The same finger may have been lifted earlier in this frame: its new touch replaces it.
    std::erase_if(touches_, [&](const TouchSlot& s) { return s.touch.fingerId == fingerId; });
    // Worked out before the new slot is added, since that slot is live and would count itself.
    const bool firstFinger =
        std::none_of(touches_.begin(), touches_.end(), [](const TouchSlot& s) { return s.live(); });
    touches_.push_back({{fingerId, position, TouchPhase::Began}, {}});
    if (firstFinger) {
        pointerFinger_ = fingerId;
        pressPointer(position);
    }
}

void Input::touchMove(int fingerId, Vec2 position) {
    position = onGrid(position);
    notify({.kind = InputEvent::Kind::TouchMove, .fingerId = fingerId, .position = position});
    moveTouch(fingerId, position);
}

void Input::moveTouch(int fingerId, Vec2 position) {
    TouchSlot* slot = findLive(fingerId);
    if (!slot) {
        log::warn("finger {} moved without touching down first; ignored", fingerId);
        return;
    }
    slot->touch.position = position;
    // Began stays for the whole frame even if the finger moves in it, so the start of the touch is
    // not lost.
    if (slot->touch.phase != TouchPhase::Began) slot->touch.phase = TouchPhase::Moved;
    if (pointerFinger_ == fingerId) pointerPosition_ = position;
}

void Input::touchUp(int fingerId) {
    notify({.kind = InputEvent::Kind::TouchUp, .fingerId = fingerId});
    endTouch(fingerId, TouchPhase::Ended);
}
void Input::touchCancel(int fingerId) {
    notify({.kind = InputEvent::Kind::TouchCancel, .fingerId = fingerId});
    endTouch(fingerId, TouchPhase::Canceled);
}

void Input::endTouch(int fingerId, TouchPhase how) {
    TouchSlot* slot = findLive(fingerId);
    if (!slot) {
        log::warn("finger {} lifted without touching down first; ignored", fingerId);
        return;
    }
    if (slot->touch.phase == TouchPhase::Began) {
        slot->deferredEnd = how;
    } else {
        slot->touch.phase = how;
    }
    // The pointer lets go at once even when the touch's own end is deferred; its released flag and
    // Up edge belong to this frame.
    if (pointerFinger_ == fingerId) {
        pointerFinger_.reset();
        releasePointer();
    }
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) {
        log::warn("touch {} asked for with {} touches on the screen", index, touchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)].touch;
}

void Input::backKeyDown() {
    notify({.kind = InputEvent::Kind::BackDown});
    lastDevice_ = InputDevice::Keyboard;
    back_.press();
}
void Input::backKeyUp() {
    notify({.kind = InputEvent::Kind::BackUp});
    back_.release();
}

void Input::endFrame() {
    pointer_.endFrame();
    pointerEdges_.clear();
    back_.endFrame();
    for (Button& key : keys_) key.endFrame();
    for (Button& button : padButtons_) button.endFrame();
    padLost_ = false;
    // Ended touches go before deferred ends are written into phase. The other way round, a quick
    // tap's slot would be erased before a frame could see it end.
    std::erase_if(touches_, [](const TouchSlot& s) { return hasEnded(s.touch.phase); });
    for (TouchSlot& slot : touches_) {
        slot.touch.phase = slot.deferredEnd.value_or(TouchPhase::Stationary);
        slot.deferredEnd.reset();
    }
}

}  // namespace qp
