#pragma once

#include <algorithm>
#include <cmath>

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
};

// Text is rasterised at the whole pixel size it is drawn at: a scaled-down raster of text
// looks soft, and the few sizes a pulsing label goes through are cached like any other.
inline int textRasterEm(float pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

}  // namespace qp
