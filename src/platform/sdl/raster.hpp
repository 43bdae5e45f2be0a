#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/sdl/sdl_handles.hpp"

namespace qp {

class TintedCopy;
class TurnedCopies;

// A texture ready to draw, as the caches hand it out. The cache keeps it alive.
struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Every pixel fully covered: drawn without blending when the tint is opaque too.
    bool opaque = false;
    // Its tinted copy, which lives and dies with it; null for a copy itself.
    TintedCopy* tinted = nullptr;
    // Its turned copies, which live and die with it; null for a copy itself.
    TurnedCopies* turned = nullptr;
};

struct OwnedRaster {
    OwnedRaster(TextureHandle owned, Raster drawn);
    OwnedRaster(OwnedRaster&&) noexcept;
    OwnedRaster& operator=(OwnedRaster&&) noexcept;
    ~OwnedRaster();

    TextureHandle texture;
    Raster raster;
    std::unique_ptr<TintedCopy> tinted;
    std::unique_ptr<TurnedCopies> turned;
};

// A texture of the renderer made from `surface`, filtered when scaled; nothing (logged, naming
// `what`) when the renderer refuses it.
std::optional<OwnedRaster> uploadSurface(SDL_Renderer* renderer, SDL_Surface& surface,
                                         std::string_view what);

}  // namespace qp
