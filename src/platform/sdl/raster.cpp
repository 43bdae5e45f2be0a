#include "platform/sdl/raster.hpp"

#include <cstdint>

#include "platform/log.hpp"
#include "platform/sdl/tinted_copy.hpp"

namespace qp {

namespace {

bool everyPixelOpaque(SDL_Surface& argb) {
    if (SDL_LockSurface(&argb) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < argb.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb.pixels) + y * argb.pitch);
        for (int x = 0; x < argb.w; ++x) {
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&argb);
    return opaque;
}

}  // namespace

OwnedRaster::OwnedRaster(TextureHandle owned, Raster drawn)
    : texture(std::move(owned)), raster(drawn), tinted(std::make_unique<TintedCopy>()) {
    raster.tinted = tinted.get();
}

OwnedRaster::OwnedRaster(OwnedRaster&&) noexcept = default;
OwnedRaster& OwnedRaster::operator=(OwnedRaster&&) noexcept = default;
OwnedRaster::~OwnedRaster() = default;

std::optional<OwnedRaster> uploadSurface(SDL_Renderer* renderer, SDL_Surface& surface,
                                         std::string_view what) {
    // Text and stretched art come in this format already: a copy would only add to the peak.
    SurfaceHandle converted;
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) {
            log::error("cannot convert the picture of {}: {}", what, SDL_GetError());
            return std::nullopt;
        }
    }
    SDL_Surface* argb = converted ? converted.get() : &surface;
    TextureHandle texture{SDL_CreateTextureFromSurface(renderer, argb)};
    if (!texture) {
        log::error("cannot make a texture of {}: {}", what, SDL_GetError());
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const Raster raster{texture.get(), argb->w, argb->h, everyPixelOpaque(*argb), nullptr};
    return OwnedRaster(std::move(texture), raster);
}

}  // namespace qp
