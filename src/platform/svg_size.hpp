#pragma once

#include <optional>
#include <string_view>

#include "platform/math.hpp"

namespace qp {

// The size an SVG document declares for itself, in pixels: its root's width and height, else
// its viewBox. Nothing when it declares neither. The one reader of it, so that the size a
// sprite takes up in the world and the size it is rasterised at never disagree. Attributes
// may be quoted either way; a width or height in percent or not above 0 says nothing, and the
// viewBox is read instead (its numbers apart by blanks or commas).
std::optional<Vec2> svgPixelSize(std::string_view svg);

}  // namespace qp
