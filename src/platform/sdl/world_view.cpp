/*
 * Finds the world-to-output map by sending four probe points through the camera and the letterbox,
 * then uses it to place objects' local frames.
 */
#include "platform/sdl/world_view.hpp"

#include "platform/camera.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/transform.hpp"

namespace qp {

WorldView::WorldView(const Camera& camera, const Letterbox& box) {
    const auto land = [&](Vec3 world) { return box.toOutput(camera.worldToScreen(world).xy()); };
    // Taking away the origin's landing point leaves pure directions: if the origin lands at {400,
    // 300} and {1, 0, 0} at {450, 300}, ex_ is {50, 0}.
    origin_ = land({0, 0, 0});
    ex_ = land({1, 0, 0}) - origin_;
    ey_ = land({0, 1, 0}) - origin_;
    ez_ = land({0, 0, 1}) - origin_;
}

Affine2 WorldView::frameOf(const Transform& transform) const {
    // Scaling comes before turning, so it acts along the object's own axes.
    const Quat rotation = transform.rotation();
    const Vec3 scale = transform.lossyScale();
    return {toOutput(transform.position()), vector(rotation.rotate({scale.x, 0, 0})),
            vector(rotation.rotate({0, scale.y, 0}))};
}

}  // namespace qp
