#include "platform/sdl/window_follower.hpp"

#include <SDL.h>

namespace qp {

WindowFollower::WindowFollower(SdlWindow& window)
    : window_(window), frameStart_(SDL_GetPerformanceCounter()) {}

void WindowFollower::render(Engine& engine) {
    window_.pumpWindowEvents(engine);
    // A closed window has nothing to show and no display rate to keep to.
    if (engine.quitRequested()) return;
    window_.render(engine);
    window_.waitForNextFrame(frameStart_);
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace qp
