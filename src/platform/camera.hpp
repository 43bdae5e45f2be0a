#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"
#include "platform/raycast.hpp"

namespace qp {

class Scene;

// An orthographic camera looking along its forward axis (+z unturned), placed by its transform.
//
// Screen points are logical pixels of the 1024 x 600 screen with the origin at the bottom left;
// a screen z is the distance in front of the camera. The screen always shows orthographicSize
// world units above and below its centre, with square pixels: the window letterboxes to the
// logical size, so the view is never stretched. The aspect the game sets is kept for the
// renderer to decide about; it does not bend the mapping.
class Camera : public Cloneable<Camera, Component> {
  public:
    // What Camera::main looks for: the tag first, then the name.
    static constexpr const char* kMainTag = "MainCamera";
    static constexpr const char* kMainName = "Main Camera";
    static constexpr float kScreenWidth = 1024;
    static constexpr float kScreenHeight = 600;

    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float halfHeight);
    // Width over height, as the game asked for it.
    float aspect() const { return aspect_; }
    void setAspect(float aspect);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }

    Vec3 screenToWorld(Vec3 screen) const;
    Vec3 worldToScreen(Vec3 world) const;
    // From the near plane along the camera's forward axis.
    Ray screenPointToRay(Vec3 screen) const;
    // World units per logical pixel.
    float unitsPerPixel() const { return 2 * orthographicSize_ / kScreenHeight; }

    // The camera of the active object tagged "MainCamera", else of the one named "Main Camera";
    // null when there is neither. It walks the scene: keep the answer rather than ask every
    // frame.
    static Camera* main(const Scene& scene);

  private:
    float orthographicSize_ = 5;
    float aspect_ = kScreenWidth / kScreenHeight;
    float near_ = 0.3f;
    float far_ = 1000;
};

}  // namespace qp
