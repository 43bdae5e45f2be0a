#pragma once

#include <string_view>

#include "platform/sdl/sdl_handles.hpp"

namespace qp {

// The SVG's art fitted into `width` x `height` pixels, keeping its proportions (as SDL_image
// does), or null when it cannot be rasterised. A large picture is rasterised in horizontal
// strips on several threads: a full-screen backdrop takes the rasteriser some 90 ms on one
// core, and the game's first frame waits for its splash backdrop.
SurfaceHandle rasteriseSvg(std::string_view svg, int width, int height);

}  // namespace qp
