#include "platform/sdl/window_follower.hpp"

#include <SDL.h>

namespace qp {

WindowFollower::WindowFollower(SdlWindow& window)
    : window_(window), frameStart_(SDL_GetPerformanceCounter()) {}

void WindowFollower::render(Engine& engine) {
    window_.pumpWindowEvents(engine);
    if (engine.quitRequested()) throw WindowClosed{};
    window_.render(engine);
    window_.waitForNextFrame(frameStart_);
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace qp
