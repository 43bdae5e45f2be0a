#pragma once

#include <SDL.h>

#include <map>

#include "platform/sdl/sdl_handles.hpp"

namespace qp {

class Input;

// The game controllers plugged in, through SDL's game controller API: each one is opened when
// SDL announces it (at start-up too) and closed when it is unplugged, and all of them feed
// Input's one pad. A rumble the game asks for shakes every one that can. SDL's controller
// system starts after the first frame is shown (it scans the devices, some milliseconds); the
// pads already plugged in are announced then.
class Gamepads {
  public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a controller's.
    bool handle(const SDL_Event& event, Input& input);
    void afterFrame(Input& input);
    int open() const { return static_cast<int>(pads_.size()); }

  private:
    void start();
    void rumble(Input& input);
    void added(int deviceIndex, Input& input);
    void removed(SDL_JoystickID id, Input& input);

    bool tried_ = false;
    bool started_ = false;
    std::map<SDL_JoystickID, ControllerHandle> pads_;
};

}  // namespace qp
