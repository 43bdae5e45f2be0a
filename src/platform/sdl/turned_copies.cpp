#include "platform/sdl/turned_copies.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/math.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/sdl_compare.hpp"

namespace qp {

namespace {

// Shared by every renderer's copies; renderers on other threads would share it too.
std::atomic<std::size_t> heldPixels = 0;

// SDL's rotated surface reaches up to a pixel past the turned box on each side; one more for
// its rounding.
constexpr int kMargin = 2;

// How far the turned box reaches past the unturned one on each side, in whole pixels.
SDL_Point paddingOf(const Turn& turn) {
    const double radians = turn.degrees * static_cast<double>(kPi) / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double spanX = turn.width * c + turn.height * s;
    const double spanY = turn.width * s + turn.height * c;
    const auto pad = [](double span, int side) {
        return static_cast<int>(std::ceil(std::max(0.0, (span - side) / 2))) + kMargin;
    };
    return {pad(spanX, static_cast<int>(turn.width)), pad(spanY, static_cast<int>(turn.height))};
}

}  // namespace

std::size_t TurnedCopies::pixelsHeld() {
    return heldPixels;
}

void TurnedCopies::HeldTexture::operator()(SDL_Texture* texture) const {
    heldPixels -= pixels;
    SDL_DestroyTexture(texture);
}

bool Turn::operator==(const Turn& other) const {
    return same(from, other.from) && width == other.width && height == other.height &&
           degrees == other.degrees && flip == other.flip && same(tint, other.tint);
}

const TurnedCopy* TurnedCopies::find(SDL_Renderer* renderer, const Raster& source, const Turn& turn,
                                     std::uint64_t frame) {
    forgetOld(frame);
    for (Made& m : made_) {
        if (!(m.turn == turn)) continue;
        m.drawnFrame = frame;
        return &m.copy;
    }
    const auto asked =
        std::find_if(asked_.begin(), asked_.end(), [&](const Asked& a) { return a.turn == turn; });
    if (asked == asked_.end()) {
        asked_.push_back({turn, frame});
        return nullptr;
    }
    if (asked->frame == frame) return nullptr;
    asked_.erase(asked);
    return make(renderer, source, turn, frame);
}

// Turns asked for only before the last frame did not hold; copies not drawn lately are let go.
// Once a frame is enough, however many times the raster is drawn turned in it.
void TurnedCopies::forgetOld(std::uint64_t frame) {
    if (frame == forgotUpTo_) return;
    forgotUpTo_ = frame;
    std::erase_if(asked_, [&](const Asked& a) { return a.frame + 1 < frame; });
    std::erase_if(made_, [&](const Made& m) { return m.drawnFrame + kFramesKept < frame; });
}

bool TurnedCopies::makeRoom(std::uint64_t frame) {
    if (made_.size() < kMostCopies) return true;
    const auto oldest =
        std::min_element(made_.begin(), made_.end(),
                         [](const auto& a, const auto& b) { return a.drawnFrame < b.drawnFrame; });
    if (oldest->drawnFrame == frame) return false;
    made_.erase(oldest);
    return true;
}

// Drawn without blending into a clear texture, the turned pixels land as they are, alpha
// included (SDL clears the turned box and copies alpha and colour in turn): blended later, they
// give what the turned draw would have. The tint is multiplied in on the way.
const TurnedCopy* TurnedCopies::make(SDL_Renderer* renderer, const Raster& source, const Turn& turn,
                                     std::uint64_t frame) {
    // Checked before any size becomes a whole number: a huge or broken scale must not overflow.
    const float diagonal = std::hypot(turn.width, turn.height);
    if (!(diagonal * diagonal <= static_cast<float>(kLargestCopy))) return nullptr;
    const SDL_Point pad = paddingOf(turn);
    const int width = static_cast<int>(turn.width) + 2 * pad.x;
    const int height = static_cast<int>(turn.height) + 2 * pad.y;
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels > kLargestCopy || !makeRoom(frame)) return nullptr;
    if (heldPixels + pixels > kMostPixelsHeld) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    if (!made) return nullptr;
    heldPixels += pixels;
    std::unique_ptr<SDL_Texture, HeldTexture> texture{made, HeldTexture{pixels}};
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, texture.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, turn.tint.r, turn.tint.g, turn.tint.b);
    SDL_SetTextureAlphaMod(source.texture, turn.tint.a);
    const SDL_FRect to{static_cast<float>(pad.x), static_cast<float>(pad.y), turn.width,
                       turn.height};
    const bool drawn = SDL_RenderCopyExF(renderer, source.texture, &turn.from, &to, turn.degrees,
                                         nullptr, turn.flip) == 0;
    SDL_SetRenderTarget(renderer, target);
    if (!drawn) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    const TurnedCopy copy{texture.get(), width, height, pad};
    made_.push_back({turn, std::move(texture), copy, frame});
    return &made_.back().copy;
}

}  // namespace qp
