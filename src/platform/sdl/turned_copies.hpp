#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qp {

struct Raster;

// A turned or mirrored draw of a raster, as SDL_RenderCopyEx is asked for it.
struct Turn {
    SDL_Rect from{};  // texels
    float width = 0, height = 0;
    double degrees = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color tint{255, 255, 255, 255};

    bool operator==(const Turn& other) const;
};

// A turn's pixels, turned already: copied unturned, with the draw's own top-left corner (cut
// to whole pixels, as SDL cuts it) at `origin` inside it, it gives what the turn would draw.
struct TurnedCopy {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    SDL_Point origin{};
};

// Turned draws of one raster kept as textures of their own. The software renderer turns a
// texture by making and rotating surfaces on every draw: an arrow stuck in the target costs
// 25-60 us a frame that way, its turned copy 2 us. Most turns hold for many frames (arrows
// stuck in a target, a bow at rest); one that changes every frame (an arrow in flight) is never
// made into a copy. Copies are few and small, and ones left unused are let go.
class TurnedCopies {
  public:
    // At most this many copies of one raster: the least recently drawn one makes way.
    static constexpr std::size_t kMostCopies = 32;
    // Turns that would take a copy of more pixels than this are drawn turned every time.
    static constexpr std::size_t kLargestCopy = 256 * 256;
    // A copy not drawn for this many frames is let go at the raster's next turned draw.
    static constexpr std::uint64_t kFramesKept = 120;
    // The pixels that the copies of all rasters together may hold (2 MB): a screen of many
    // turned pictures draws the rest turned rather than add to the game's peak memory.
    static constexpr std::size_t kMostPixelsHeld = 512 * 1024;

    // The pixels all turned copies hold now.
    static std::size_t pixelsHeld();

    // The copy of `source` turned as `turn` says, made when the same turn was asked for in an
    // earlier frame; null when it is not (yet) worth making, or cannot be made.
    const TurnedCopy* find(SDL_Renderer* renderer, const Raster& source, const Turn& turn,
                           std::uint64_t frame);
    std::size_t copies() const { return made_.size(); }

  private:
    // Destroys the copy's texture and gives its pixels back to what all copies may hold.
    struct HeldTexture {
        std::size_t pixels = 0;
        void operator()(SDL_Texture* texture) const;
    };
    struct Made {
        Turn turn;
        std::unique_ptr<SDL_Texture, HeldTexture> texture;
        TurnedCopy copy;
        std::uint64_t drawnFrame = 0;
    };
    struct Asked {
        Turn turn;
        std::uint64_t frame = 0;
    };

    void forgetOld(std::uint64_t frame);
    bool makeRoom(std::uint64_t frame);
    const TurnedCopy* make(SDL_Renderer* renderer, const Raster& source, const Turn& turn,
                           std::uint64_t frame);

    std::vector<Made> made_;
    std::vector<Asked> asked_;
    std::uint64_t forgotUpTo_ = 0;
};

}  // namespace qp
