/*
 * Moves the camera part of the way to the arrow each frame, within set bounds and at an unchanged
 * z, from setArrow until resetCamera.
 */
#include "archery/cam_movement.hpp"

#include <algorithm>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/player_options.hpp"

namespace qp {

void camMovement::start() {
    arrow = {};
    if (auto* camera = gameObject().getComponent<Camera>()) camera->setAspect(kAspect);
}

// With reduced motion the view keeps still while the arrow flies.
void camMovement::update() {
    if (!arrow || arrow->destroyed() || engine().options().get().reducedMotion) return;
    const Vec3 from = transform().position();
    // A frame time of 0.02 closes 2% of the gap, and the limit of 1 keeps a long frame from
    // overshooting the arrow.
    const float t = clamp01(engine().clock().deltaTime);
    const Vec3 p = Vec3::lerp(from, arrow->transform().position(), t);
    transform().setPosition({std::clamp(p.x, lowestCentre.x, highestCentre.x),
                             std::clamp(p.y, lowestCentre.y, highestCentre.y), from.z});
}

void camMovement::setArrow(GameObject* _arrow) {
    arrow = _arrow;
}

void camMovement::resetCamera() {
    arrow = {};
    transform().setPosition(kHome);
}

}  // namespace qp
