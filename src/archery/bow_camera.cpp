/*
 * Keeps hold of the camera and looks it up again only when it is gone or inactive, then passes
 * home and follow orders to the camMovement on its object; with no camera or no such component,
 * the orders do nothing.
 */
#include "archery/bow_camera.hpp"

#include "archery/cam_movement.hpp"
#include "platform/camera.hpp"
#include "platform/game_object.hpp"

namespace qp {

Camera* BowCamera::camera(Scene& scene) {
    if (!camera_ || !camera_->gameObject().activeInHierarchy()) camera_ = Camera::main(scene);
    return camera_.get();
}

void BowCamera::sendHome(Scene& scene) {
    if (camMovement* follow = movement(scene)) follow->resetCamera();
}

void BowCamera::follow(Scene& scene, GameObject* arrow) {
    if (camMovement* follow = movement(scene)) {
        follow->resetCamera();
        follow->setArrow(arrow);
    }
}

camMovement* BowCamera::movement(Scene& scene) {
    Camera* found = camera(scene);
    return found ? found->gameObject().getComponent<camMovement>() : nullptr;
}

}  // namespace qp
