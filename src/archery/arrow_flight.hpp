#pragma once

#include <cmath>

#include "platform/math.hpp"
#include "platform/transform.hpp"

namespace qp {

// Turns a flying holder so that it points along its path: its x axis along the velocity.
inline void faceAlongVelocity(Transform& transform, Vec3 v) {
    if (v.x == 0 && v.y == 0 && v.z == 0) return;
    transform.setEulerAngles(
        {0, -std::atan2(v.z, v.x) * kRadToDeg, std::atan2(v.y, v.x) * kRadToDeg});
}

}  // namespace qp
