#include "platform/sdl/sprite_textures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/file_read.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/sdl/svg_raster.hpp"
#include "platform/svg_size.hpp"

namespace qp {

namespace {

// A raster not drawn for this many frames (some ten seconds) is let go. Long enough that a
// menu shown again soon finds its art ready; short enough that the steps a scale tween went
// through do not pile up.
constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 60;
// No raster is made larger than this on either side.
constexpr float kLargestRaster = 4096;
// Art at least this large is worth a stand-in while its own raster is made.
constexpr int kSmallestStoodIn = 512 * 1024;
// Art drawn larger than this many pixels is not prefetched: kept for screens not shown, it
// would cost more memory than its one late frame is worth (a burst scaled up on an unlock).
constexpr int kLargestPrefetch = 1600 * 900;

// The rasteriser keeps the art's proportions; art drawn out of them (a backdrop stretched over
// a wider world) is stretched here once, so that each frame copies it pixel for pixel instead
// of scaling it, which the software renderer does slowly and without filtering. Only the
// texels the art covers whole are stretched: a half-covered edge row would leave the picture
// with a see-through edge, and it would be blended over the whole screen every frame.
SurfaceHandle stretched(SurfaceHandle art, Vec2 covered, int width, int height) {
    SurfaceHandle argb = std::move(art);
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888)
        argb.reset(SDL_ConvertSurfaceFormat(argb.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SurfaceHandle out{
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!argb || !out) return nullptr;
    const SDL_Rect whole{0, 0, std::clamp(static_cast<int>(covered.x), 1, argb->w),
                         std::clamp(static_cast<int>(covered.y), 1, argb->h)};
    if (SDL_SoftStretchLinear(argb.get(), &whole, out.get(), nullptr) != 0) return nullptr;
    return out;
}

// Art out of proportion with its box: rasterised covering the box, then fitted to it.
SurfaceHandle rasteriseStretched(const std::string& svg, Vec2 natural, float largest, int width,
                                 int height) {
    const float cover = std::min(
        std::max(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y),
        largest);
    const int coverWidth = static_cast<int>(std::ceil(natural.x * cover));
    const int coverHeight = static_cast<int>(std::ceil(natural.y * cover));
    // The rasteriser's own scale: the box's tighter side.
    const float scale = std::min(static_cast<float>(coverWidth) / natural.x,
                                 static_cast<float>(coverHeight) / natural.y);
    SurfaceHandle surface = rasteriseSvg(svg, coverWidth, coverHeight);
    return surface ? stretched(std::move(surface), natural * scale, width, height) : nullptr;
}

// The pixels a raster is made at: exactly the size asked for, or else its step.
struct ArtSize {
    int width = 0, height = 0;
    bool exact = false;
};

ArtSize artSize(Vec2 natural, std::optional<std::pair<int, int>> exact, RasterStep step) {
    const float largest = kLargestRaster / std::max(natural.x, natural.y);
    if (exact && natural.x * largest >= static_cast<float>(exact->first))
        return {exact->first, exact->second, true};
    const float scale = std::min(step.scale(), largest);
    return {std::max(1, static_cast<int>(std::ceil(natural.x * scale))),
            std::max(1, static_cast<int>(std::ceil(natural.y * scale))), false};
}

// The art's picture at `size`, in the renderer's format. Touches no renderer: safe on any
// thread.
SurfaceHandle drawArt(const std::string& svg, Vec2 natural, ArtSize size) {
    SurfaceHandle surface = rasteriseSvg(svg, size.width, size.height);
    // Within a pixel it is copied unscaled anyway (see Painter).
    if (surface && size.exact &&
        (std::abs(surface->w - size.width) > 1 || std::abs(surface->h - size.height) > 1)) {
        const float largest = kLargestRaster / std::max(natural.x, natural.y);
        surface = rasteriseStretched(svg, natural, largest, size.width, size.height);
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    return surface;
}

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
    FileBytes read = readFileCapped(file, Resources::kMaxSpriteBytes);
    if (!read.ok) {
        log::error("the sprite \"{}\" {} (looked for {}); it is not drawn", name,
                   read.missing ? "is missing" : "cannot be used: the file " + read.problem,
                   file.string());
        sprite.failed = true;
        return sprite;
    }
    sprite.svg = std::move(read.bytes);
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

std::optional<SpriteTextures::Sized> SpriteTextures::upload(std::string_view name, const Key& key,
                                                            SurfaceHandle surface) {
    const std::string what = "the sprite \"" + std::string(name) + "\"";
    if (!surface) {
        log::error("cannot rasterise {}: {} {}", what, IMG_GetError(), SDL_GetError());
        return std::nullopt;
    }
    auto owned = uploadSurface(renderer_, *surface, what);
    if (!owned) return std::nullopt;
    ++uploads_;
    return Sized{key, std::move(*owned), frame_};
}

std::optional<SpriteTextures::Sized> SpriteTextures::rasterise(std::string_view name,
                                                               const Sprite& sprite,
                                                               const Key& key) {
    const ArtSize size = artSize(*sprite.natural, key.exact, key.step);
    ++rasterisedInFrame_;
    return upload(name, key, drawArt(sprite.svg, *sprite.natural, size));
}

void SpriteTextures::prefetch(std::string_view name, Vec2 drawnPixels) {
    Sprite& sprite = load(name);
    const Pixels exact{static_cast<int>(std::lround(drawnPixels.x)),
                       static_cast<int>(std::lround(drawnPixels.y))};
    if (sprite.failed || exact.first <= 0 || exact.second <= 0 ||
        exact.first * exact.second > kLargestPrefetch)
        return;
    if (Sized* ready = find(sprite, {exact, {}})) {
        ready->kept = true;
        return;
    }
    if (std::any_of(sprite.coming.begin(), sprite.coming.end(),
                    [&](const Coming& c) { return c.size == exact; }))
        return;
    auto promise = std::make_shared<std::promise<SurfaceHandle>>();
    sprite.coming.push_back({exact, promise->get_future()});
    const ArtSize size = artSize(*sprite.natural, exact, {});
    SerialWorker& prefetcher = prefetchers_[nextPrefetcher_++ % prefetchers_.size()];
    prefetcher.post([this, promise, svg = sprite.svg, natural = *sprite.natural, size] {
        promise->set_value(closing_ ? nullptr : drawArt(svg, natural, size));
    });
}

std::optional<SpriteTextures::Sized> SpriteTextures::adoptComing(std::string_view name,
                                                                 Sprite& sprite, Pixels size) {
    const auto coming = std::find_if(sprite.coming.begin(), sprite.coming.end(),
                                     [&](const Coming& c) { return c.size == size; });
    if (coming == sprite.coming.end()) return std::nullopt;
    // Still being rasterised: waiting for it is never longer than starting afresh.
    SurfaceHandle surface = coming->surface.get();
    sprite.coming.erase(coming);
    auto made = upload(name, {size, {}}, std::move(surface));
    if (made) made->kept = true;
    return made;
}

bool SpriteTextures::stillComing(const Sprite& sprite, Pixels size) const {
    return std::any_of(sprite.coming.begin(), sprite.coming.end(), [&](const Coming& c) {
        return c.size == size &&
               c.surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
}

void SpriteTextures::adoptFinished() {
    for (auto& [name, sprite] : sprites_) {
        for (std::size_t i = 0; i < sprite.coming.size();) {
            const Coming& c = sprite.coming[i];
            if (c.surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++i;
            } else if (find(sprite, {c.size, {}})) {
                sprite.coming.erase(sprite.coming.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (auto made = adoptComing(name, sprite, c.size)) {
                sprite.sizes.push_back(std::move(*made));
            }
        }
    }
}

void SpriteTextures::releaseKept() {
    for (auto& [name, sprite] : sprites_)
        for (Sized& sized : sprite.sizes) sized.kept = false;
}

SpriteTextures::~SpriteTextures() {
    closing_ = true;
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
    // Art drawn for the first time is taken as steady: most art is, and a backdrop would
    // otherwise be rasterised twice over, megabytes each, in its first two frames.
    const bool steady = whole && (sprite.sizes.empty() ||
                                  std::find(sprite.askedBefore.begin(), sprite.askedBefore.end(),
                                            exact) != sprite.askedBefore.end());
    Sized* hit = whole ? find(sprite, {exact, {}}) : nullptr;
    const Key key = steady ? Key{exact, {}} : Key{std::nullopt, RasterStep::covering(needed)};
    if (!hit) hit = find(sprite, key);
    if (!hit && key.exact && !waitForPrefetched_ && stillComing(sprite, *key.exact)) {
        missedArt_ = true;
        return nullptr;
    }
    if (!hit && key.exact && standIns_) hit = standIn(name, sprite, *key.exact, needed);
    if (!hit) {
        auto made = key.exact ? adoptComing(name, sprite, *key.exact) : std::nullopt;
        if (!made) made = rasterise(name, sprite, key);
        if (!made) {
            sprite.failed = true;
            sprite.sizes.clear();
            return nullptr;
        }
        // A step raster stood in only until the size held still; a backdrop's is megabytes.
        if (key.exact)
            std::erase_if(sprite.sizes,
                          [&](const Sized& s) { return !s.key.exact && s.lastUsed != frame_; });
        sprite.sizes.push_back(std::move(*made));
        hit = &sprite.sizes.back();
    }
    hit->lastUsed = frame_;
    return &hit->owned.raster;
}

SpriteTextures::Sized* SpriteTextures::standIn(std::string_view name, Sprite& sprite, Pixels exact,
                                               float needed) {
    if (exact.first * exact.second < kSmallestStoodIn) return nullptr;
    auto coming = [&] {
        return std::find_if(sprite.coming.begin(), sprite.coming.end(),
                            [&](const Coming& c) { return c.size == exact; });
    };
    // The very first frame goes out before anything else is rasterised.
    if (coming() == sprite.coming.end() && frame_ > 0)
        prefetch(name, {static_cast<float>(exact.first), static_cast<float>(exact.second)});
    const auto made = coming();
    // Art the first frame asked for before the window opened is nearly done: waiting for it
    // costs less than a stand-in, which would also be scaled up in every copy.
    if (frame_ == 0 && made != sprite.coming.end()) return nullptr;
    const bool ownReady =
        made == sprite.coming.end()
            ? frame_ > 0  // too large to prefetch: made here after all
            : made->surface.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (ownReady) return nullptr;
    const Key small{std::nullopt, RasterStep::covering(needed / 2)};
    if (Sized* ready = find(sprite, small)) return ready;
    auto raster = rasterise(name, sprite, small);
    if (!raster) return nullptr;
    sprite.sizes.push_back(std::move(*raster));
    return &sprite.sizes.back();
}

void SpriteTextures::endFrame() {
    adoptFinished();
    missedArt_ = false;
    ++frame_;
    const bool sweep = frame_ % kSweepEvery == 0;
    for (auto& [name, sprite] : sprites_) {
        std::swap(sprite.askedBefore, sprite.askedNow);
        sprite.askedNow.clear();
        if (sweep)
            std::erase_if(sprite.sizes, [&](const Sized& s) {
                return !s.kept && frame_ - s.lastUsed > kIdleFrames;
            });
    }
}

}  // namespace qp
