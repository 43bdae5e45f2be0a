#pragma once

#include <optional>
#include <string_view>

#include "platform/math.hpp"

namespace qp {

// The size an SVG document declares for itself, in pixels: its root's width and height, else
// its viewBox. Nothing when it declares neither.
std::optional<Vec2> svgPixelSize(std::string_view svg);

}  // namespace qp
