#pragma once

#include "platform/math.hpp"

namespace qp {

class Collider;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // a ray cast takes it to length 1
    Vec3 point(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;  // of the face the ray entered
    float distance = 0;
};

}  // namespace qp
