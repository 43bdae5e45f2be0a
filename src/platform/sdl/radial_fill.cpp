#include "platform/sdl/radial_fill.hpp"

#include <algorithm>
#include <cmath>

namespace qp {

namespace {

// The edge point in direction `degrees` clockwise from straight up, seen from the centre.
Vec2 edgePoint(float degrees) {
    const float a = degrees * kDegToRad;
    const Vec2 d{std::sin(a), -std::cos(a)};
    const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return {0.5f + d.x * reach, 0.5f + d.y * reach};
}

}  // namespace

std::vector<Vec2> radialFillOutline(float fill) {
    fill = clamp01(fill);
    if (fill <= 0) return {};
    const float sweep = fill * 360;
    std::vector<Vec2> outline{edgePoint(0)};
    // The corners have to be in the outline, or the sector would cut across them.
    for (float corner = 45; corner < sweep; corner += 90) outline.push_back(edgePoint(corner));
    outline.push_back(edgePoint(sweep));
    return outline;
}

}  // namespace qp
