#pragma once

#include <array>
#include <span>

#include "platform/math.hpp"

namespace qp {

class Collider;
class GameObject;
class Rigidbody;

// One point where two solid colliders touch, as the receiving side sees it.
struct ContactPoint {
    Vec3 point;        // z is the receiving object's depth
    Vec3 normal;       // from the other collider towards this one
    float separation;  // negative while the shapes overlap
};

// What a behaviour is told when a solid contact begins: the other side and how they met.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its body; null when it is static
    Vec3 relativeVelocity;             // the other's velocity minus this one's, as they met
    std::array<ContactPoint, 2> points{};
    int pointCount = 0;

    std::span<const ContactPoint> contacts() const {
        return {points.data(), static_cast<std::size_t>(pointCount)};
    }
};

}  // namespace qp
