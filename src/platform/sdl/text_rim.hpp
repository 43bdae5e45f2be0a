#pragma once

#include "platform/math.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/raster.hpp"

namespace qp {

// A text's own shape in the rim colour, moved round it in eight steps and once more further
// down, drawn before the text itself: a rim `width` output pixels wide with a little weight
// below, as the titles' drop shadows have. Text drawn over it reads on any background.
void drawTextRim(Painter& painter, const Raster& text, const Quad& quad, Color color, float width);

}  // namespace qp
