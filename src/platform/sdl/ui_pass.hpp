#pragma once

#include <vector>

namespace qp {

class Canvas;
class Scene;
struct DrawContext;
struct Rect;

// Draws the canvases in the order given (bottom first): each one's images and labels in tree
// order, parents under their children, buttons in their pressed or disabled look. Canvases
// nested in another are drawn on their own turn, not with their parent.
void drawCanvases(DrawContext& context, const std::vector<Canvas*>& canvases);
// Prefetches the art of every image on every canvas of the scene, shown or not, active or not,
// at the size it would be drawn at now.
void prefetchCanvasArt(DrawContext& context, const Scene& scene);
// The same for the canvases shown now only.
void prefetchShownCanvasArt(DrawContext& context, const Scene& scene);
// The frame around the control the keyboard or a controller has focused, in canvas pixels.
void drawFocusMarker(DrawContext& context, const Rect& marker);

}  // namespace qp
