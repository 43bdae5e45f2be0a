#pragma once

#include <vector>

namespace qp {

// One piece of a wrapped texture along one axis: the part [from, to] of the drawn image (0..1)
// shows the part [texFrom, texTo] of the texture (0..1).
struct WrapSpan {
    float from, to;
    float texFrom, texTo;
};

// Where a texture repeated `tiles` times across the image and shifted by `offset` texture
// widths shows which part of itself, cut at each seam. A non-positive number of tiles is
// taken as one.
std::vector<WrapSpan> wrapSpans(float offset, float tiles);

}  // namespace qp
