#pragma once

#include <SDL.h>

#include "platform/sdl/renderer_plan.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace qp {

// Makes the window's renderer as planned for this machine, logging the choice and why.
RendererHandle makeRenderer(SDL_Window* window);

}  // namespace qp
