/*
 * Turns a pointer position into the pose of a bow and the launch of its arrow. A ray through the
 * pointer gives a world point, pullTowards makes an angle and a draw of it, and pullBow applies
 * both to bow, arrow and string. On release, launch uses the same draw for the speed.
 */
#include "archery/bow_draw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/physics_world.hpp"
#include "platform/raycast.hpp"
#include "platform/rigidbody.hpp"

namespace qp::bow_draw {

std::optional<Vec3> pointerOnWorld(Engine& engine, const Camera* camera) {
    if (!camera) return std::nullopt;
    const Vec2 pointer = engine.input().pointerPosition();
    RaycastHit hit;
    if (!engine.physics().raycast(camera->screenPointToRay({pointer.x, pointer.y, 0}), kRayLength,
                                  hit, kAllLayers, true))
        return std::nullopt;
    return hit.point;
}

Pull pullTowards(Vec3 bow, Vec3 pointer) {
    // The difference runs from pointer to bow, so the bow faces away from the pointer: a bow at
    // (0, 0) and a pointer at (-1.5, 0) give angle 0 and draw 1.5 / 3 = 0.5.
    const float dx = bow.x - pointer.x;
    const float dy = bow.y - pointer.y;
    return {std::atan2(dy, dx) * kRadToDeg,
            std::clamp(std::sqrt(dx * dx + dy * dy) / kFullDrawDistance, 0.0f, 1.0f)};
}

Vec3 pullBow(Transform& bow, GameObject* arrow, float arrowStartX, Pull pull) {
    bow.setEulerAngles({0, 0, pull.angle});
    if (arrow) {
        Vec3 local = arrow->transform().localPosition();
        local.x = arrowStartX - pull.draw;
        arrow->transform().setLocalPosition(local);
    }
    return {kStringRest.x - pull.draw, kStringRest.y, kDrawnStringDepth};
}

void launch(GameObject& arrow, Rigidbody& body, GameObject* flightParent, const Quat& aim,
            float draw) {
    body.setUseGravity(true);
    body.setConstraints(kFlightConstraints);
    arrow.setParent(flightParent);
    // VelocityChange leaves mass out, so a draw of 0.5 adds 25 to the speed of a light or heavy
    // arrow alike.
    body.addForce(launchVelocity(aim, draw), ForceMode::VelocityChange);
}

Vec3 launchVelocity(const Quat& aim, float draw) {
    return aim.rotate({draw * kFullDrawSpeed, 0, 0});
}

}  // namespace qp::bow_draw
