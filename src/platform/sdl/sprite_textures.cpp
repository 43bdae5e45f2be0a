#include "platform/sdl/sprite_textures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/log.hpp"
#include "platform/sdl/svg_size.hpp"

namespace qp {

namespace {

// A raster not drawn for this many frames (some ten seconds) is let go. Long enough that a
// menu shown again soon finds its art ready; short enough that the steps a scale tween went
// through do not pile up.
constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 60;
// No raster is made larger than this on either side.
constexpr float kLargestRaster = 4096;

}  // namespace

void SpriteTextures::setFolder(const std::filesystem::path& folder) {
    if (folder == folder_) return;
    folder_ = folder;
    sprites_.clear();
}

SpriteTextures::Sprite& SpriteTextures::load(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Sprite& sprite = sprites_[std::string(name)];
    const std::filesystem::path file = folder_ / (std::string(name) + ".svg");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("the sprite \"{}\" is missing (looked for {}); it is not drawn", name,
                   file.string());
        sprite.failed = true;
        return sprite;
    }
    sprite.svg.assign(std::istreambuf_iterator<char>(in), {});
    sprite.natural = svgPixelSize(sprite.svg);
    if (!sprite.natural) {
        log::error("the sprite file {} declares no width and height; it is not drawn",
                   file.string());
        sprite.failed = true;
    }
    return sprite;
}

std::optional<Vec2> SpriteTextures::naturalSize(std::string_view name) {
    return load(name).natural;
}

std::optional<SpriteTextures::Sized> SpriteTextures::rasterise(std::string_view name,
                                                               const Sprite& sprite,
                                                               const Key& key) {
    const Vec2 natural = *sprite.natural;
    const float largest = kLargestRaster / std::max(natural.x, natural.y);
    int width = 0, height = 0;
    if (key.exact && natural.x * largest >= static_cast<float>(key.exact->first)) {
        // The rasteriser keeps the art's proportions, fitting it into this box.
        std::tie(width, height) = *key.exact;
    } else {
        const float scale = std::min(key.step.scale(), largest);
        width = std::max(1, static_cast<int>(std::ceil(natural.x * scale)));
        height = std::max(1, static_cast<int>(std::ceil(natural.y * scale)));
    }
    SDL_RWops* bytes = SDL_RWFromConstMem(sprite.svg.data(), static_cast<int>(sprite.svg.size()));
    SurfaceHandle surface{IMG_LoadSizedSVG_RW(bytes, width, height)};
    SDL_RWclose(bytes);
    const std::string what = "the sprite \"" + std::string(name) + "\"";
    if (!surface) {
        log::error("cannot rasterise {}: {}", what, IMG_GetError());
        return std::nullopt;
    }
    auto owned = uploadSurface(renderer_, *surface, what);
    if (!owned) return std::nullopt;
    ++uploads_;
    return Sized{key, std::move(*owned), frame_};
}

SpriteTextures::Sized* SpriteTextures::find(Sprite& sprite, const Key& key) {
    auto hit = std::find_if(sprite.sizes.begin(), sprite.sizes.end(),
                            [&](const Sized& s) { return s.key == key; });
    return hit == sprite.sizes.end() ? nullptr : &*hit;
}

const Raster* SpriteTextures::rasterFor(std::string_view name, Vec2 drawnPixels) {
    Sprite& sprite = load(name);
    if (sprite.failed) return nullptr;
    const Vec2 natural = *sprite.natural;
    const float needed = std::max(drawnPixels.x / natural.x, drawnPixels.y / natural.y);
    if (!(needed > 0) || !std::isfinite(needed)) return nullptr;

    const Pixels exact{static_cast<int>(std::lround(drawnPixels.x)),
                       static_cast<int>(std::lround(drawnPixels.y))};
    const bool whole = exact.first > 0 && exact.second > 0;
    if (whole &&
        std::find(sprite.askedNow.begin(), sprite.askedNow.end(), exact) == sprite.askedNow.end())
        sprite.askedNow.push_back(exact);
    const bool steady = whole && std::find(sprite.askedBefore.begin(), sprite.askedBefore.end(),
                                           exact) != sprite.askedBefore.end();
    Sized* hit = whole ? find(sprite, {exact, {}}) : nullptr;
    const Key key = steady ? Key{exact, {}} : Key{std::nullopt, RasterStep::covering(needed)};
    if (!hit) hit = find(sprite, key);
    if (!hit) {
        auto made = rasterise(name, sprite, key);
        if (!made) {
            sprite.failed = true;
            sprite.sizes.clear();
            return nullptr;
        }
        sprite.sizes.push_back(std::move(*made));
        hit = &sprite.sizes.back();
    }
    hit->lastUsed = frame_;
    return &hit->owned.raster;
}

void SpriteTextures::endFrame() {
    ++frame_;
    const bool sweep = frame_ % kSweepEvery == 0;
    for (auto& [name, sprite] : sprites_) {
        std::swap(sprite.askedBefore, sprite.askedNow);
        sprite.askedNow.clear();
        if (sweep)
            std::erase_if(sprite.sizes,
                          [&](const Sized& s) { return frame_ - s.lastUsed > kIdleFrames; });
    }
}

}  // namespace qp
