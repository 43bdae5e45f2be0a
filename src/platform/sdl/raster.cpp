#include "platform/sdl/raster.hpp"

#include <cstdint>

#include "platform/log.hpp"
#include "platform/sdl/tinted_copy.hpp"
#include "platform/sdl/turned_copies.hpp"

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

// A window whose pixels are the art's without their alpha byte (XRGB8888, as X11 and most
// desktops give). Offscreen targets have no window and keep the art's own format.
bool outputHasNoAlpha(SDL_Renderer* renderer) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888;
}

// Opaque art kept in the window's own format: the software renderer then copies it row by row
// (a full-window backdrop in a fifth of the time it takes to convert ARGB pixels, and a fade in
// a tenth) instead of converting every pixel. ARGB8888 and RGB888 lay out a pixel alike, so the
// art's pixels go in as they are. Null where the renderer cannot make such a texture.
TextureHandle opaqueTexture(SDL_Renderer* renderer, SDL_Surface& argb) {
    TextureHandle texture{SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                            SDL_TEXTUREACCESS_STATIC, argb.w, argb.h)};
    if (!texture || SDL_LockSurface(&argb) != 0) return nullptr;
    const bool filled = SDL_UpdateTexture(texture.get(), nullptr, argb.pixels, argb.pitch) == 0;
    SDL_UnlockSurface(&argb);
    if (!filled) texture.reset();
    return texture;
}

}  // namespace

OwnedRaster::OwnedRaster(TextureHandle owned, Raster drawn)
    : texture(std::move(owned)),
      raster(drawn),
      tinted(std::make_unique<TintedCopy>()),
      turned(std::make_unique<TurnedCopies>()) {
    raster.tinted = tinted.get();
    raster.turned = turned.get();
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
    const bool opaque = everyPixelOpaque(*argb);
    TextureHandle texture =
        opaque && outputHasNoAlpha(renderer) ? opaqueTexture(renderer, *argb) : TextureHandle{};
    if (!texture) texture.reset(SDL_CreateTextureFromSurface(renderer, argb));
    if (!texture) {
        log::error("cannot make a texture of {}: {}", what, SDL_GetError());
        return std::nullopt;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const Raster raster{texture.get(), argb->w, argb->h, opaque};
    return OwnedRaster(std::move(texture), raster);
}

}  // namespace qp
