#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

#include "platform/math.hpp"
#include "platform/sdl/raster.hpp"

namespace qp {

// Where an image goes on the output, in output pixels: its top-left corner and the edges from
// there to its top-right and to its bottom-left corner. Image coordinates (u right, v down,
// 0..1) map onto it linearly, so a quad can be turned, mirrored or sheared.
struct Quad {
    Vec2 topLeft, right, down;

    Vec2 at(float u, float v) const { return topLeft + right * u + down * v; }
    bool axisAligned() const;
    // Its edges meet at right angles: at most turned and mirrored, not sheared.
    bool rectangular() const;
};

// A box of image coordinates.
struct UvBox {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Draws textured and coloured shapes on one renderer. Quads that stay square to the output
// are copied (fast, filtered), turned ones are copied turned (filtered too); only sheared ones
// go through triangle geometry, which the software renderer does not filter.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer) { drawOn(renderer); }
    void drawOn(SDL_Renderer* renderer);

    // The part `texture` of the raster drawn over the part `place` of the quad, tinted.
    void image(const Raster& raster, const Quad& quad, Color tint, UvBox place = {},
               UvBox texture = {});
    // A fan of triangles from `centre` through the `outline` points (image coordinates), the
    // raster mapped over the quad as a whole.
    void fan(const Raster& raster, const Quad& quad, Color tint, Vec2 centre,
             std::span<const Vec2> outline);
    // Untextured triangles, their colours blended across each one.
    void triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    void fill(const SDL_FRect& area, Color color);
    // Counts frames: a tint kept from one frame to the next is worth a tinted copy.
    void endFrame() { ++frame_; }

  private:
    const Raster& tinted(const Raster& raster, SDL_Color& tint, bool fillsBox = true);
    void copy(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place, UvBox texture);
    void copyTurned(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place,
                    UvBox texture);
    void turned(const Raster& raster, const SDL_Rect& from, const SDL_FRect& to, double degrees,
                SDL_RendererFlip flip, SDL_Color tint);
    void geometry(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place,
                  UvBox texture);

    SDL_Renderer* renderer_ = nullptr;
    bool turnsInSoftware_ = false;
    std::uint64_t frame_ = 0;
};

SDL_Color toSdlColor(Color color);

}  // namespace qp
