#pragma once

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/sdl/drawn_parts.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sprite_textures.hpp"
#include "platform/sdl/text_textures.hpp"

namespace qp {

// What the passes of a frame draw with.
struct DrawContext {
    Painter& painter;
    SpriteTextures& sprites;
    TextTextures& texts;
    Letterbox box;
    // Where the frame's parts landed, when someone wants to read that back.
    DrawnParts* drawn = nullptr;

    // Notes the part `place` of the quad as drawn for the object named `name`, showing the
    // sprite or text `shown` in `color`; a part drawn fully transparent showed nothing.
    void noteDrawn(std::string_view name, std::string_view shown, const Quad& quad, Color color,
                   UvBox place = {}) {
        if (!drawn || color.a <= 0) return;
        const Vec2 a = quad.at(place.u0, place.v0), b = quad.at(place.u1, place.v0);
        const Vec2 c = quad.at(place.u0, place.v1), d = quad.at(place.u1, place.v1);
        drawn->add(name,
                   {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                    std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})},
                   shown);
    }
};

// Text is rasterised at the whole pixel size it is drawn at: a scaled-down raster of text
// looks soft, and the few sizes a pulsing label goes through are cached like any other.
inline int textRasterEm(float pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

}  // namespace qp
