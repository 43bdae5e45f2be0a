#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/sdl/sdl_handles.hpp"

namespace qp {

// A texture ready to draw, as the caches hand it out. The cache keeps it alive.
struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel fully covered: drawn without blending when the tint is opaque too.
    bool opaque = false;
};

struct OwnedRaster {
    TextureHandle texture;
    Raster raster;
};

// A texture of the renderer made from `surface`, filtered when scaled; nothing (logged, naming
// `what`) when the renderer refuses it.
std::optional<OwnedRaster> uploadSurface(SDL_Renderer* renderer, SDL_Surface& surface,
                                         std::string_view what);

}  // namespace qp
