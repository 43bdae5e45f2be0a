/*
 * Derives one scale and a centring offset from the output size, then maps points both ways with
 * them.
 */
#include "platform/sdl/letterbox.hpp"

#include <algorithm>

namespace qp {

Letterbox Letterbox::fit(Vec2 outputSize) {
    // For 1280 x 800 the smaller ratio is 1.25, using 1280 x 750 and leaving an offset of (0, 25).
    const float scale = std::min(outputSize.x / kLogicalSize.x, outputSize.y / kLogicalSize.y);
    const Vec2 used = kLogicalSize * scale;
    return {outputSize, scale, (outputSize - used) * 0.5f};
}

Vec2 Letterbox::toLogical(Vec2 outputPixel) const {
    const Vec2 inside = outputPixel - offset;
    return {inside.x / scale, kLogicalSize.y - inside.y / scale};
}

Vec2 Letterbox::toOutput(Vec2 logical) const {
    return {offset.x + logical.x * scale, offset.y + (kLogicalSize.y - logical.y) * scale};
}

}  // namespace qp
