/*
 * Floats a score number upward, fading it until the object destroys itself. The pace lives in
 * risePerSecond and life_loss, which update() spends frame by frame. start() writes the defaults
 * into both, so a setup() has to come after start() to last.
 */
#include "classic/rising_text.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/text_mesh.hpp"

namespace qp {

void RisingText::start() {
    risePerSecond = kRise;
    alpha = 1;
    life_loss = kLifeLoss;
    GameObject* cameraObject = gameObject().scene().find(Camera::kMainName);
    camera = cameraObject ? cameraObject->getComponent<Camera>() : nullptr;
}

void RisingText::setup(int points, float duration, float rise_speed) {
    if (auto* mesh = gameObject().getComponent<TextMesh>()) mesh->setText(std::to_string(points));
    // Opacity runs from 1 to 0, so a duration of 4 loses 0.25 a second and lasts 4 s. The duration
    // must be above zero.
    life_loss = 1 / duration;
    risePerSecond = {0, rise_speed, 0};
}

void RisingText::update() {
    const float dt = engine().clock().deltaTime;
    transform().setPosition(transform().position() + risePerSecond * dt);
    alpha -= dt * life_loss;
    if (auto* mesh = gameObject().getComponent<TextMesh>())
        mesh->material().color = {color.r, color.g, color.b, alpha};
    if (alpha <= 0) gameObject().scene().destroy(gameObject());
    if (camera) transform().setRotation(camera->transform().rotation());
}

}  // namespace qp
