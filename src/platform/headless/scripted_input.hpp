#pragma once

#include <cstdint>
#include <map>

#include "platform/headless/headless_driver.hpp"
#include "platform/input_devices.hpp"
#include "platform/input_event.hpp"
#include "platform/math.hpp"

namespace qp {

// Plays input into a headless run as a window's event queue would: each event is given the
// number of the frame it belongs to and goes into Input just before that frame's tick.
// Frames are numbered as Clock::frameCount counts them, so nextFrame() is "as soon as possible".
// Events for one frame go in in the order they were added.
class ScriptedInput {
  public:
    explicit ScriptedInput(HeadlessDriver& driver) : driver_(driver) {}

    std::uint64_t nextFrame() const;

    void pointerDown(std::uint64_t frame, Vec2 position);
    void pointerMove(std::uint64_t frame, Vec2 position);
    void pointerUp(std::uint64_t frame);
    // Down and up within one frame: a quick click.
    void tap(std::uint64_t frame, Vec2 position);

    void touchDown(std::uint64_t frame, int fingerId, Vec2 position);
    void touchMove(std::uint64_t frame, int fingerId, Vec2 position);
    void touchUp(std::uint64_t frame, int fingerId);
    void touchCancel(std::uint64_t frame, int fingerId);

    // Goes down in that frame and up in the next: one press of the key.
    void backKey(std::uint64_t frame);
    void backKeyDown(std::uint64_t frame);
    void backKeyUp(std::uint64_t frame);
    // Down in that frame and up in the next, as backKey.
    void key(std::uint64_t frame, Key key);
    void keyDown(std::uint64_t frame, Key key);
    void keyUp(std::uint64_t frame, Key key);

    // A controller plugged in or out: the virtual pad of a scripted run.
    void padPlugged(std::uint64_t frame);
    void padUnplugged(std::uint64_t frame);
    // Down in that frame and up in the next.
    void padButton(std::uint64_t frame, PadButton button);
    void padButtonDown(std::uint64_t frame, PadButton button);
    void padButtonUp(std::uint64_t frame, PadButton button);
    void padAxis(std::uint64_t frame, PadAxis axis, float value);

    // Runs frames, feeding each one its events first.
    void stepFrames(int frames);
    // Whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);
    bool idle() const { return due_.empty(); }

  private:
    using Event = InputEvent;
    using Kind = Event::Kind;

    void add(std::uint64_t frame, Event event);
    void stepFrame();

    HeadlessDriver& driver_;
    std::multimap<std::uint64_t, Event> due_;
};

}  // namespace qp
