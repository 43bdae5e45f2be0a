#pragma once

#include "platform/engine.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace qp {

// Shows in the window the frames that another loop ticks (the built-in player's fixed frames):
// each is drawn, shown and held to the display's rate, so that a person can watch the play at
// its own speed. Only the window's own events are taken, never the pointer, which would play
// against the player. Closing the window raises the engine's quit flag, which that loop
// watches; the frame it closed in still ends normally.
class WindowFollower : public FrameRenderer {
  public:
    explicit WindowFollower(SdlWindow& window);
    void render(Engine& engine) override;

  private:
    SdlWindow& window_;
    unsigned long long frameStart_;
};

}  // namespace qp
