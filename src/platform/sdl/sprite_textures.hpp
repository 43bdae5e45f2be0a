#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/raster_step.hpp"
#include "platform/serial_worker.hpp"

namespace qp {

// The sprites' SVG art as textures of one renderer, rasterised at the size they are drawn at
// and kept while they are in use. Art drawn for the first time, and a size drawn two frames
// running, gets a raster of exactly its size (stretched to it when that is out of the art's
// proportions), so that it is copied pixel for pixel (the software renderer scales slowly); a
// size that changes every frame (a tween) is drawn from the raster of its step. A sprite that
// is missing or will not rasterise is logged once and then drawn as nothing.
//
// Art can be asked for ahead of time (prefetch): it is rasterised on a thread of its own and
// kept, so that the first frame of a screen finds its art ready instead of rasterising it.
class SpriteTextures {
  public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    void drawOn(SDL_Renderer* renderer) { renderer_ = renderer; }
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Sprites are read from `folder`/NAME.svg; a new folder forgets everything.
    void setFolder(const std::filesystem::path& folder);

    // The size the sprite's SVG declares, in its own pixels.
    std::optional<Vec2> naturalSize(std::string_view name);
    // A raster at least `drawnPixels` large, for drawing at that size; null when there is none.
    const Raster* rasterFor(std::string_view name, Vec2 drawnPixels);

    // Has the raster that rasterFor() would make for a first drawing at `drawnPixels` made on
    // the prefetch thread, and kept while the art is not drawn.
    void prefetch(std::string_view name, Vec2 drawnPixels);
    // Kept rasters of earlier prefetches may go once idle, as any other (the screen's size
    // changed, say).
    void releaseKept();
    // Large art not ready is drawn from a raster of a quarter of its pixels while its own is
    // made on a prefetch thread, so that no frame waits for it: for the window, where a frame
    // or two of softer art beats a late frame; never for screenshots.
    void useStandIns() { standIns_ = true; }
    // While off, art still being rasterised on a prefetch thread is not waited for: it is drawn
    // as nothing and missedArt() tells, so that the frame goes out at once (a scene just
    // loaded, behind a veil). On by default.
    void waitForPrefetched(bool wait) { waitForPrefetched_ = wait; }
    // Art of this frame that was left out for not being ready.
    bool missedArt() const { return missedArt_; }

    // Takes in what the prefetch thread finished, counts frames and lets go of rasters no
    // longer drawn.
    void endFrame();
    // How many rasters have been made so far.
    std::uint64_t uploads() const { return uploads_; }
    // How many of them were rasterised while a frame waited (not prefetched).
    std::uint64_t rasterisedInFrame() const { return rasterisedInFrame_; }

  private:
    using Pixels = std::pair<int, int>;
    // Which raster: exactly a size in whole pixels, or else one of the steps.
    struct Key {
        std::optional<Pixels> exact;
        RasterStep step;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Sized {
        Key key;
        OwnedRaster owned;
        std::uint64_t lastUsed = 0;
        bool kept = false;  // prefetched: not let go for being idle
    };
    struct Coming {
        Pixels size;
        std::future<SurfaceHandle> surface;
    };
    struct Sprite {
        std::string svg;
        std::optional<Vec2> natural;
        std::vector<Sized> sizes;
        std::vector<Coming> coming;                 // being prefetched
        std::vector<Pixels> askedNow, askedBefore;  // sizes drawn this frame and the last
        bool failed = false;                        // logged already
    };

    Sprite& load(std::string_view name);
    Sized* find(Sprite& sprite, const Key& key);
    std::optional<Sized> rasterise(std::string_view name, const Sprite& sprite, const Key& key);
    std::optional<Sized> upload(std::string_view name, const Key& key, SurfaceHandle surface);
    std::optional<Sized> adoptComing(std::string_view name, Sprite& sprite, Pixels size);
    bool stillComing(const Sprite& sprite, Pixels size) const;
    Sized* standIn(std::string_view name, Sprite& sprite, Pixels exact, float needed);
    void adoptFinished();

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
    std::uint64_t rasterisedInFrame_ = 0;
    bool standIns_ = false;
    bool waitForPrefetched_ = true;
    bool missedArt_ = false;
    std::atomic<bool> closing_ = false;  // prefetches not started yet are skipped
    std::size_t nextPrefetcher_ = 0;
    // Last: they finish before the members above go. Two, so that the art of every screen is
    // ready within the splash; large art is cut into strips on threads of its own besides.
    std::array<SerialWorker, 2> prefetchers_;
};

}  // namespace qp
