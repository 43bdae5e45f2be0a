#pragma once

#include <vector>

#include "platform/math.hpp"

namespace qp {

// The outline of the part of an image a radial fill shows: a sector swept clockwise from the
// top centre, reaching out to the image's edges. Points are image coordinates (0..1, x right,
// y down), from the top centre round to the end of the sweep; with the image's centre they
// make a fan of triangles. Empty for a fill of 0; the whole edge for a fill of 1.
std::vector<Vec2> radialFillOutline(float fill);

}  // namespace qp
