#include "platform/sdl/texture_wrap.hpp"

#include <algorithm>
#include <cmath>

namespace qp {

namespace {

// Beyond this the pieces would be too small to see and too many to draw.
constexpr float kMaxTiles = 64;

}  // namespace

std::vector<WrapSpan> wrapSpans(float offset, float tiles) {
    if (!(tiles > 0) || !std::isfinite(tiles)) tiles = 1;
    tiles = std::min(tiles, kMaxTiles);
    if (!std::isfinite(offset)) offset = 0;
    std::vector<WrapSpan> spans;
    // Texture coordinate t = u * tiles + offset; each whole number of t is a seam.
    const float start = offset - std::floor(offset);
    float u = 0;
    float t = start;
    while (u < 1) {
        const float seamU = u + (1 - t) / tiles;
        const float endU = std::min(seamU, 1.0f);
        const float endT = t + (endU - u) * tiles;
        if (endU > u) spans.push_back({u, endU, t, std::min(endT, 1.0f)});
        u = endU;
        t = 0;
    }
    return spans;
}

}  // namespace qp
