/*
 * Makes a tinted copy of a raster on a render-target texture once a tint has been asked for again
 * in a later frame. The copy stays valid while its tint is the one asked for; another tint has to
 * pass the same wait before it replaces it.
 */
#include "platform/sdl/tinted_copy.hpp"

#include "platform/sdl/sdl_compare.hpp"

namespace qp {

const Raster* TintedCopy::find(SDL_Renderer* renderer, const Raster& source, SDL_Color tint,
                               std::uint64_t frame) {
    if (texture_ && same(tint, madeTint_)) return &copy_;
    if (!asked_ || !same(tint, askedTint_)) {
        asked_ = true;
        askedTint_ = tint;
        askedFrame_ = frame;
        return nullptr;
    }
    // Asking twice in one frame proves nothing about the tint holding: asked in frame 7, the copy
    // is made in frame 8 at the earliest.
    if (askedFrame_ == frame) return nullptr;
    asked_ = false;
    return make(renderer, source, tint) ? &copy_ : nullptr;
}

// Drawn without blending into a clear texture, the raster's pixels come out multiplied by the
// tint, alpha included: blended later, they give what the tinted raster would have.
bool TintedCopy::make(SDL_Renderer* renderer, const Raster& source, SDL_Color tint) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     source.width, source.height));
    if (!texture_) return false;
    // The target in use is put back after the copy, so the frame under way goes on where it was.
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture_.get()) != 0) {
        texture_.reset();
        return false;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source.texture, tint.a);
    SDL_RenderCopy(renderer, source.texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    madeTint_ = tint;
    // A see-through tint makes even an opaque raster's copy see-through.
    copy_ = {texture_.get(), source.width, source.height, source.opaque && tint.a == 255, nullptr};
    return true;
}

}  // namespace qp
