/*
 * Draws tinted copies of one raster through the painter, shifting just the top-left corner of a
 * copied quad, so the caller's quad stays unchanged.
 */
#include "platform/sdl/text_rim.hpp"

namespace qp {

void drawTextRim(Painter& painter, const Raster& text, const Quad& quad, Color color, float width) {
    constexpr Vec2 kSteps[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0},
                               {-1, 1},  {0, 1},  {1, 1},  {0, 2}};
    for (const Vec2 step : kSteps) {
        Quad moved = quad;
        moved.topLeft = quad.topLeft + step * width;
        painter.image(text, moved, color);
    }
}

}  // namespace qp
