#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input_devices.hpp"
#include "platform/input_event.hpp"
#include "platform/math.hpp"

namespace qp {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

// What is held as a tick begins: the keys, buttons and sticks, where the pointer is, how many
// controllers are plugged in. A round recorded from its start takes this with it, since a key
// held into a round acts in it. Fingers on the screen are not part of it.
struct HeldInput {
    Vec2 pointerPosition;
    bool pointerDown = false;
    bool backDown = false;
    bool backUsed = false;
    std::uint32_t keysDown = 0;  // one bit per Key
    std::uint32_t keysUsed = 0;
    std::uint32_t padDown = 0;  // one bit per PadButton
    std::uint32_t padUsed = 0;
    PerEnum<PadAxis, float> padAxes{};
    int padCount = 0;
    InputDevice lastDevice = InputDevice::Pointer;

    bool operator==(const HeldInput&) const = default;
};

// One change of the primary pointer button within a frame, in the order it happened.
struct PointerEdge {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    Vec2 position;
};

// A short shake of the game controller, asked for by the game and carried out by the front end.
struct Rumble {
    float strength = 0;  // 0..1
    float seconds = 0;
};

// The state of the pointer, the touches, the keys, the game controllers and the back key for one
// frame.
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
//
// The back key is Escape (or Android's back) and also the controller's B. A key or button that
// one reader has acted on (the UI pressing a control with it) can be marked used: until it is
// let go it reads as not held for everyone else, so one press never does two things.
//
// Positions are kept to a quarter of a logical pixel, so that a recording can write down, in a
// byte or two, exactly what the frame saw.
//
// Every connected controller feeds the one pad seen here; when the last one is unplugged its
// buttons are let go and its sticks centred, and padLost() tells the frame.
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

    bool backHeld() const { return back_.held() || pad(PadButton::B).held(); }
    bool backPressed() const { return back_.fresh() || pad(PadButton::B).fresh(); }
    void useBack();

    void keyDown(Key key);
    void keyUp(Key key);
    bool keyHeld(Key key) const { return keys_[indexOf(key)].held(); }
    bool keyPressed(Key key) const { return keys_[indexOf(key)].fresh(); }
    bool keyReleased(Key key) const { return keys_[indexOf(key)].released; }
    void useKey(Key key) { keys_[indexOf(key)].used = true; }

    void padConnected();
    void padDisconnected();
    int padCount() const { return padCount_; }
    // The last controller went away in this frame.
    bool padLost() const { return padLost_; }
    void padButtonDown(PadButton button);
    void padButtonUp(PadButton button);
    bool padHeld(PadButton button) const { return pad(button).held(); }
    bool padPressed(PadButton button) const { return pad(button).fresh(); }
    bool padReleased(PadButton button) const { return pad(button).released; }
    void usePadButton(PadButton button) { padButtons_[indexOf(button)].used = true; }
    // Held to the axis's range; a value that is not a number is logged and read as 0.
    void padAxis(PadAxis axis, float value);
    float padAxisValue(PadAxis axis) const { return padAxes_[indexOf(axis)]; }

    // P on the keyboard or Start on a controller.
    bool pausePressed() const;
    InputDevice lastDevice() const { return lastDevice_; }

    // The latest shake asked for replaces one not yet carried out.
    void requestRumble(Rumble rumble) {
        rumble_ = rumble;
        ++rumblesRequested_;
    }
    std::optional<Rumble> takeRumble() { return std::exchange(rumble_, std::nullopt); }
    int rumblesRequested() const { return rumblesRequested_; }

    // Whether the system's own pointer is drawn; the window applies it.
    bool pointerVisible() const { return pointerVisible_; }
    void setPointerVisible(bool visible) { pointerVisible_ = visible; }

    // Clears what lasts one frame only (pressed, released) once the frame has used it.
    void endFrame();

    // Hears every event fed from now on (none: nobody listens). The window's focus reaches it
    // through notify(), from the device.
    void setObserver(InputObserver observer) { observer_ = std::move(observer); }
    void notify(const InputEvent& event) {
        if (observer_) observer_(event);
    }
    // Between ticks only: pressed and released are not part of it.
    HeldInput held() const;
    // Puts keys, buttons and sticks down as held (not freshly pressed), the pointer where it
    // was; for a round played again from its start.
    void restoreHeld(const HeldInput& held);

    static constexpr float kPositionSteps = 4;  // per logical pixel
    static Vec2 onGrid(Vec2 position);

  private:
    struct Button {
        bool down = false;
        bool pressed = false;
        bool released = false;
        bool used = false;
        bool held() const { return (down || pressed) && !used; }
        bool fresh() const { return pressed && !used; }
        bool press();
        bool release();
        void endFrame();
    };
    struct TouchSlot {
        Touch touch;
        // A finger lifted in the frame it touched down keeps Began for that frame and ends in
        // the next, so that both phases are seen.
        std::optional<TouchPhase> deferredEnd;
        bool live() const;  // on the screen and not lifted
    };

    TouchSlot* findLive(int fingerId);
    void pressPointer(Vec2 position);
    void releasePointer();
    void moveTouch(int fingerId, Vec2 position);
    void endTouch(int fingerId, TouchPhase how);

    Button pointer_;
    Vec2 pointerPosition_;
    std::vector<PointerEdge> pointerEdges_;
    std::vector<TouchSlot> touches_;
    std::optional<int> pointerFinger_;
    const Button& pad(PadButton button) const { return padButtons_[indexOf(button)]; }
    void letGoOfPad();

    Button back_;
    PerEnum<Key, Button> keys_{};
    PerEnum<PadButton, Button> padButtons_{};
    PerEnum<PadAxis, float> padAxes_{};
    int padCount_ = 0;
    bool padLost_ = false;
    InputDevice lastDevice_ = InputDevice::Pointer;
    std::optional<Rumble> rumble_;
    int rumblesRequested_ = 0;
    bool pointerVisible_ = true;
    InputObserver observer_;
};

}  // namespace qp
