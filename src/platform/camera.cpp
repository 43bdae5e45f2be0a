/*
 * Converts between screen pixels and world points for an orthographic view, and finds a scene's
 * camera. Both conversions use the transform's rotated axes and the same units-per-pixel scale, so
 * each undoes the other. The setters keep the old value when given one that is not finite and
 * positive.
 */
#include "platform/camera.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"

namespace qp {

namespace {

struct Axes {
    Vec3 right, up, forward;
};

Axes axesOf(const Transform& t) {
    const Quat q = t.rotation();
    return {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})};
}

// Depth first, a parent before its children. An inactive object hides everything below it, and a
// match without a Camera does not end the search.
template <class Match>
Camera* findCamera(const GameObject& object, const Match& match) {
    if (!object.activeSelf()) return nullptr;
    if (match(object))
        if (Camera* camera = object.getComponent<Camera>()) return camera;
    for (int i = 0; i < object.childCount(); ++i)
        if (Camera* camera = findCamera(*object.child(i), match)) return camera;
    return nullptr;
}

template <class Match>
Camera* findCamera(const Scene& scene, const Match& match) {
    for (const GameObject* root : scene.roots())
        if (Camera* camera = findCamera(*root, match)) return camera;
    return nullptr;
}

}  // namespace

void Camera::setOrthographicSize(float halfHeight) {
    // Zero is refused because worldToScreen divides by the scale derived from this size.
    if (!(std::isfinite(halfHeight) && halfHeight > 0)) {
        log::warn("the camera of \"{}\" cannot show {} units above its centre", gameObject().name(),
                  halfHeight);
        return;
    }
    orthographicSize_ = halfHeight;
}

void Camera::setAspect(float aspect) {
    if (!(std::isfinite(aspect) && aspect > 0)) {
        log::warn("the camera of \"{}\" cannot take the aspect {}", gameObject().name(), aspect);
        return;
    }
    aspect_ = aspect;
}

// With a size of 5 a pixel is 10 / 600 of a unit, so x = 812, 300 pixels right of centre, lands 5
// units along the right axis.
Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Axes a = axesOf(transform());
    const float k = unitsPerPixel();
    return transform().position() + a.right * ((screen.x - kScreenWidth / 2) * k) +
           a.up * ((screen.y - kScreenHeight / 2) * k) + a.forward * screen.z;
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Axes a = axesOf(transform());
    const Vec3 d = world - transform().position();
    const float k = unitsPerPixel();
    return {kScreenWidth / 2 + dot(d, a.right) / k, kScreenHeight / 2 + dot(d, a.up) / k,
            dot(d, a.forward)};
}

// Rays from different pixels are parallel; only their origins differ.
Ray Camera::screenPointToRay(Vec3 screen) const {
    return {screenToWorld({screen.x, screen.y, near_}), axesOf(transform()).forward};
}

Camera* Camera::main(const Scene& scene) {
    if (Camera* tagged =
            findCamera(scene, [](const GameObject& o) { return o.compareTag(kMainTag); }))
        return tagged;
    return findCamera(scene, [](const GameObject& o) { return o.name() == kMainName; });
}

}  // namespace qp
