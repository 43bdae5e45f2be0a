#pragma once

#include "platform/engine.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace qp {

// Thrown out of a frame when the window has been closed while another loop ticks the engine,
// a loop that would not stop by itself: whoever started that loop catches it.
struct WindowClosed {};

// Shows in the window the frames that another loop ticks (the built-in player's fixed frames):
// each is drawn, shown and held to the display's rate, so that a person can watch the play at
// its own speed. Only the window's own events are taken, never the pointer, which would play
// against the player.
class WindowFollower : public FrameRenderer {
  public:
    explicit WindowFollower(SdlWindow& window);
    // Throws WindowClosed once the window has been closed.
    void render(Engine& engine) override;

  private:
    SdlWindow& window_;
    unsigned long long frameStart_;
};

}  // namespace qp
