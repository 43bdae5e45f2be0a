#pragma once

#include <optional>
#include <vector>

#include "platform/math.hpp"

namespace qp {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

// One change of the primary pointer button within a frame, in the order it happened.
struct PointerEdge {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    Vec2 position;
};

// The state of the pointer, the touches and the back key for one frame.
//
// Front ends (the window's event loop, a headless script) feed events in before
// Engine::tick; the frame reads them; endFrame() then clears what lasts one frame only.
// Positions are logical pixels of the 1024 x 600 screen with the origin at the bottom left.
//
// The primary pointer is the mouse's left button or the first finger down: while no finger is
// on the screen, the next finger to touch it also drives the pointer until it is lifted, so
// code written for the pointer works on a touch screen. The mouse is not reported as a touch:
// touchCount() counts fingers only.
//
// "Held" also covers a press that began and ended within the frame, so that a quick tap is seen
// by code that only asks whether the button is held, as well as by pressed() and released().
class Input {
  public:
    void pointerDown(Vec2 position);
    void pointerMove(Vec2 position);
    // At the last position the pointer was given.
    void pointerUp();

    void touchDown(int fingerId, Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId);
    void touchCancel(int fingerId);

    void backKeyDown();
    void backKeyUp();

    bool pointerHeld() const { return pointer_.held(); }
    bool pointerPressed() const { return pointer_.pressed; }
    bool pointerReleased() const { return pointer_.released; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    const std::vector<PointerEdge>& pointerEdges() const { return pointerEdges_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A touch out of range is logged and read as a default touch.
    Touch touch(int index) const;

    bool backHeld() const { return back_.held(); }
    bool backPressed() const { return back_.pressed; }

    // Whether the system's own pointer is drawn; the window applies it.
    bool pointerVisible() const { return pointerVisible_; }
    void setPointerVisible(bool visible) { pointerVisible_ = visible; }

    // Clears what lasts one frame only (pressed, released) once the frame has used it.
    void endFrame();

  private:
    struct Button {
        bool down = false;
        bool pressed = false;
        bool released = false;
        bool held() const { return down || pressed; }
        bool press();
        bool release();
    };
    struct TouchSlot {
        Touch touch;
        // A finger lifted in the frame it touched down keeps Began for that frame and ends in
        // the next, so that both phases are seen.
        std::optional<TouchPhase> deferredEnd;
        bool live() const;  // on the screen and not lifted
    };

    TouchSlot* findLive(int fingerId);
    void endTouch(int fingerId, TouchPhase how);

    Button pointer_;
    Vec2 pointerPosition_;
    std::vector<PointerEdge> pointerEdges_;
    std::vector<TouchSlot> touches_;
    std::optional<int> pointerFinger_;
    Button back_;
    bool pointerVisible_ = true;
};

}  // namespace qp
