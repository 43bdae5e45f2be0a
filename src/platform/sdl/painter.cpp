#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/tinted_copy.hpp"
#include "platform/sdl/turned_copies.hpp"

namespace qp {

namespace {

// Less than this far off square to the output (in pixels over the whole edge) is drawn as
// square: the copy path is faster and filters, and no one sees a thousandth of a pixel.
constexpr float kSquareSlack = 1e-3f;
// Narrower than this on the output is not drawn at all.
constexpr float kSmallest = 1e-2f;

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f));
}

void prepare(SDL_Texture* texture, bool opaque, SDL_Color tint) {
    SDL_SetTextureBlendMode(texture,
                            opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

SDL_Vertex vertex(Vec2 at, SDL_Color color, float u, float v) {
    return {{at.x, at.y}, color, {u, v}};
}

SDL_Rect texelsOf(const Raster& raster, UvBox part) {
    const auto texel = [](float f, int size) {
        return static_cast<int>(std::lround(f * static_cast<float>(size)));
    };
    const int x0 = texel(part.u0, raster.width), x1 = texel(part.u1, raster.width);
    const int y0 = texel(part.v0, raster.height), y1 = texel(part.v1, raster.height);
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

// Drawn within a pixel of the texels' own size: copied at that size, unscaled.
bool closeToSize(float w, float h, const SDL_Rect& texels) {
    return std::abs(w - static_cast<float>(texels.w)) < 1 &&
           std::abs(h - static_cast<float>(texels.h)) < 1;
}

constexpr SDL_Color kUntinted{255, 255, 255, 255};

bool untinted(SDL_Color tint) {
    return tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
}

// `fillsBox`: the draw covers every pixel of its box, so opaque art may skip blending. A turned
// box leaves its corners bare and its edges part-covered: unblended, even opaque art would cut
// a dark fringe into what lies under it.
void tintTexture(const Raster& raster, SDL_Color tint, bool fillsBox) {
    SDL_SetTextureColorMod(raster.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(raster.texture, tint.a);
    prepare(raster.texture, raster.opaque && fillsBox, tint);
}

// Only SDL's software renderer turns a texture slowly. An accelerated one turns as cheaply as it
// copies, and places a turned draw to a fraction of a pixel, which a turned copy cannot.
bool turnsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

void Painter::drawOn(SDL_Renderer* renderer) {
    renderer_ = renderer;
    turnsInSoftware_ = turnsInSoftware(renderer);
}

// The raster's tinted copy where it has one, drawn untinted; else the raster, tinted.
const Raster& Painter::tinted(const Raster& raster, SDL_Color& tint, bool fillsBox) {
    if (!untinted(tint) && raster.tinted) {
        if (const Raster* copy = raster.tinted->find(renderer_, raster, tint, frame_)) {
            tint = kUntinted;
            tintTexture(*copy, tint, fillsBox);
            return *copy;
        }
    }
    tintTexture(raster, tint, fillsBox);
    return raster;
}

SDL_Color toSdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool Quad::axisAligned() const {
    return std::abs(right.y) < kSquareSlack && std::abs(down.x) < kSquareSlack;
}

bool Quad::rectangular() const {
    return std::abs(right.x * down.x + right.y * down.y) <
           kSquareSlack * right.length() * down.length();
}

void Painter::image(const Raster& raster, const Quad& quad, Color tint, UvBox place,
                    UvBox texture) {
    const SDL_Color color = toSdlColor(tint);
    if (color.a == 0) return;
    if (quad.axisAligned()) {
        copy(raster, quad, color, place, texture);
    } else if (quad.rectangular()) {
        copyTurned(raster, quad, color, place, texture);
    } else {
        geometry(raster, quad, color, place, texture);
    }
}

void Painter::copy(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place,
                   UvBox texture) {
    const Vec2 a = quad.at(place.u0, place.v0);
    const Vec2 b = quad.at(place.u1, place.v1);
    SDL_FRect to{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    if (to.w < kSmallest || to.h < kSmallest) return;
    const SDL_Rect from = texelsOf(raster, texture);
    // Each edge is rounded to a pixel on its own, so that pieces meeting at an edge (a wrapped
    // texture, tiles) meet on the same pixel instead of leaving a seam between them. Within a
    // pixel of the texels' own size this is a copy pixel for pixel: the software renderer's
    // fastest, and the sharpest.
    const float left = std::round(to.x), top = std::round(to.y);
    to = {left, top, std::round(to.x + to.w) - left, std::round(to.y + to.h) - top};
    if (to.w < 1 || to.h < 1) return;
    const int flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (b.y < a.y ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0) {
        SDL_RenderCopyF(renderer_, tinted(raster, tint).texture, &from, &to);
    } else {
        turned(raster, from, to, 0, static_cast<SDL_RendererFlip>(flip), tint);
    }
}

// The part is drawn upright, mirrored across if the quad is, then turned about its centre to
// lie along the quad's edges.
void Painter::copyTurned(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place,
                         UvBox texture) {
    float w = quad.right.length() * std::abs(place.u1 - place.u0);
    float h = quad.down.length() * std::abs(place.v1 - place.v0);
    if (w < kSmallest || h < kSmallest) return;
    const SDL_Rect from = texelsOf(raster, texture);
    if (closeToSize(w, h, from)) {
        w = static_cast<float>(from.w);
        h = static_cast<float>(from.h);
    }
    const Vec2 centre = quad.at((place.u0 + place.u1) * 0.5f, (place.v0 + place.v1) * 0.5f);
    const SDL_FRect to{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const bool mirrored = quad.right.x * quad.down.y - quad.right.y * quad.down.x < 0;
    // Output y points down, so an angle from atan2 turns clockwise, as SDL's does.
    const float radians =
        mirrored ? std::atan2(-quad.down.x, quad.down.y) : std::atan2(quad.right.y, quad.right.x);
    turned(raster, from, to, radians * kRadToDeg, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
           tint);
}

// From the raster's turned copy where it has one (software renderer only), copied unturned;
// else turned as it is drawn.
void Painter::turned(const Raster& raster, const SDL_Rect& from, const SDL_FRect& to,
                     double degrees, SDL_RendererFlip flip, SDL_Color tint) {
    const Turn turn{from, to.w, to.h, degrees, flip, tint};
    const TurnedCopy* copy = turnsInSoftware_ && raster.turned
                                 ? raster.turned->find(renderer_, raster, turn, frame_)
                                 : nullptr;
    if (copy) {
        const SDL_Rect at{static_cast<int>(to.x) - copy->origin.x,
                          static_cast<int>(to.y) - copy->origin.y, copy->width, copy->height};
        SDL_RenderCopy(renderer_, copy->texture, nullptr, &at);
        return;
    }
    SDL_RenderCopyExF(renderer_, tinted(raster, tint, degrees == 0).texture, &from, &to, degrees,
                      nullptr, flip);
}

void Painter::geometry(const Raster& raster, const Quad& quad, SDL_Color tint, UvBox place,
                       UvBox texture) {
    const SDL_Vertex corners[] = {
        vertex(quad.at(place.u0, place.v0), tint, texture.u0, texture.v0),
        vertex(quad.at(place.u1, place.v0), tint, texture.u1, texture.v0),
        vertex(quad.at(place.u0, place.v1), tint, texture.u0, texture.v1),
        vertex(quad.at(place.u1, place.v1), tint, texture.u1, texture.v1),
    };
    const int order[] = {0, 1, 2, 1, 3, 2};
    SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(raster.texture, 255);
    prepare(raster.texture, raster.opaque, tint);
    SDL_RenderGeometry(renderer_, raster.texture, corners, 4, order, 6);
}

void Painter::fan(const Raster& raster, const Quad& quad, Color tint, Vec2 centre,
                  std::span<const Vec2> outline) {
    const SDL_Color color = toSdlColor(tint);
    if (outline.size() < 2 || color.a == 0) return;
    std::vector<SDL_Vertex> points{vertex(quad.at(centre.x, centre.y), color, centre.x, centre.y)};
    std::vector<int> order;
    for (const Vec2 p : outline) points.push_back(vertex(quad.at(p.x, p.y), color, p.x, p.y));
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        order.insert(order.end(), {0, i, i + 1});
    SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(raster.texture, 255);
    prepare(raster.texture, raster.opaque, color);
    SDL_RenderGeometry(renderer_, raster.texture, points.data(), static_cast<int>(points.size()),
                       order.data(), static_cast<int>(order.size()));
}

void Painter::triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void Painter::fill(const SDL_FRect& area, Color color) {
    const SDL_Color c = toSdlColor(color);
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &area);
}

}  // namespace qp
