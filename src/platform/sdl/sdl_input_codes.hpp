#pragma once

#include <SDL.h>

#include <optional>

#include "platform/sdl/sdl_input_names.hpp"

namespace qp {

// SDL's keys and controller parts as the game's.
GameKey gameKey(SDL_Keycode code);
PadButton padButton(SDL_GameControllerButton button);
// Axes SDL does not know read as none.
std::optional<PadAxis> padAxis(SDL_GameControllerAxis axis);

}  // namespace qp
