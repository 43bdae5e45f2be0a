/*
 * Builds, combines, reads back and applies quaternion rotations. Angles are degrees at the
 * interface and radians inside, and the formulas expect unit quaternions.
 */
#include "platform/math.hpp"

#include <algorithm>

namespace qp {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 d) {
    // The rightmost factor turns a vector first.
    return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

static float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign, so -90 becomes 270.
    return a < 0 ? a + 360.0f : a;
}

Vec3 Quat::toEuler() const {
    // Rounding can push this just past 1, where asin gives NaN.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    Vec3 e;
    e.x = std::asin(sinX);
    if (std::fabs(sinX) < 0.9999f) {
        e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // At 90 degrees of pitch, yaw and roll turn about the same axis, so y takes the whole
        // turn.
        e.y = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        e.z = 0;
    }
    return {wrapDegrees(e.x * kRadToDeg), wrapDegrees(e.y * kRadToDeg),
            wrapDegrees(e.z * kRadToDeg)};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

}  // namespace qp
