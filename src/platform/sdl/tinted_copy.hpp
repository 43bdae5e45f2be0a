#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/raster.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace qp {

// A raster's pixels with one tint multiplied in, kept beside the raster. The software renderer
// copies a tinted raster through its slowest path, pixel by pixel; most tints stay the same
// for many frames (a label's colour, a disabled button's look), so the tinted pixels are made
// once and then copied through the fast path. A tint that changes every frame (a fade) is
// never made into a copy.
class TintedCopy {
  public:
    // The copy of `source` tinted by `tint`, made when the same tint was asked for in an
    // earlier frame; null when it is not (yet) worth making, or cannot be made.
    const Raster* find(SDL_Renderer* renderer, const Raster& source, SDL_Color tint,
                       std::uint64_t frame);

  private:
    bool make(SDL_Renderer* renderer, const Raster& source, SDL_Color tint);

    TextureHandle texture_;
    Raster copy_;
    SDL_Color madeTint_{};
    SDL_Color askedTint_{};
    std::uint64_t askedFrame_ = 0;
    bool asked_ = false;
};

}  // namespace qp
