#pragma once

#include <span>

#include "platform/math.hpp"

namespace qp {

class Painter;

struct LineStyle {
    float startWidth, endWidth;  // output pixels
    Color startColor, endColor;
};

// A thick polyline through `points` (output pixels), its width and colour blending from the
// first point to the last along its length, with mitred joins so that bends show no gaps.
void drawLineStrip(Painter& painter, std::span<const Vec2> points, const LineStyle& style);

}  // namespace qp
