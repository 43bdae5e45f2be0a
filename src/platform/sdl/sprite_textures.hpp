#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/sdl/raster.hpp"
#include "platform/sdl/raster_step.hpp"

namespace qp {

// The sprites' SVG art as textures of one renderer, rasterised at the size they are drawn at
// and kept while they are in use. Art drawn for the first time, and a size drawn two frames
// running, gets a raster of exactly its size (stretched to it when that is out of the art's
// proportions), so that it is copied pixel for pixel (the software renderer scales slowly); a
// size that changes every frame (a tween) is drawn from the raster of its step. A sprite that
// is missing or will not rasterise is logged once and then drawn as nothing.
class SpriteTextures {
  public:
    explicit SpriteTextures(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Sprites are read from `folder`/NAME.svg; a new folder forgets everything.
    void setFolder(const std::filesystem::path& folder);

    // The size the sprite's SVG declares, in its own pixels.
    std::optional<Vec2> naturalSize(std::string_view name);
    // A raster at least `drawnPixels` large, for drawing at that size; null when there is none.
    const Raster* rasterFor(std::string_view name, Vec2 drawnPixels);

    // Counts frames and lets go of rasters no longer drawn.
    void endFrame();
    // How many rasters have been made so far.
    std::uint64_t uploads() const { return uploads_; }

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
    };
    struct Sprite {
        std::string svg;
        std::optional<Vec2> natural;
        std::vector<Sized> sizes;
        std::vector<Pixels> askedNow, askedBefore;  // sizes drawn this frame and the last
        bool failed = false;                        // logged already
    };

    Sprite& load(std::string_view name);
    Sized* find(Sprite& sprite, const Key& key);
    std::optional<Sized> rasterise(std::string_view name, const Sprite& sprite, const Key& key);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace qp
