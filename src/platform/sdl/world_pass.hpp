#pragma once

namespace qp {

class Camera;
class Scene;
struct DrawContext;

// Draws the scene's sprites, lines, world texts and particles as the camera sees them, in the
// scene's drawing order.
void drawWorld(DrawContext& context, const Scene& scene, const Camera& camera);
// Prefetches the art of every sprite of the scene, active or not, at the size the camera would
// draw it at now.
void prefetchWorldArt(DrawContext& context, const Scene& scene, const Camera& camera);

}  // namespace qp
