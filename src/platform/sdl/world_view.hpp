#pragma once

#include "platform/math.hpp"

namespace qp {

class Camera;
class Transform;
struct Letterbox;

// A linear map onto the output plane plus a place: where a frame's origin and unit axes land,
// in output pixels.
struct Affine2 {
    Vec2 origin, ex, ey;

    Vec2 at(Vec2 local) const { return origin + ex * local.x + ey * local.y; }
};

// Maps world points to output pixels: through the camera onto the logical screen, then
// through the letterbox onto the output. Both are affine, so the whole map is worked out once
// a frame from where the origin and the axes land.
class WorldView {
  public:
    WorldView(const Camera& camera, const Letterbox& box);

    Vec2 toOutput(Vec3 world) const { return origin_ + vector(world); }
    Vec2 vector(Vec3 d) const { return ex_ * d.x + ey_ * d.y + ez_ * d.z; }
    // Output pixels per world unit (the view has square pixels).
    float pixelsPerUnit() const { return ex_.length(); }
    // Where the local frame of an object lands: its x-y plane as the object's transform
    // places, turns and scales it.
    Affine2 frameOf(const Transform& transform) const;

  private:
    Vec2 origin_, ex_, ey_, ez_;
};

}  // namespace qp
