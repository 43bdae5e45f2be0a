/*
 * Holds the settings and motion given to a body between physics steps and refuses numbers that
 * cannot be simulated. A numeric setter checks first, then stores, then marks the change: settings
 * bump a version counter, velocities raise a flag. A refused value is logged and leaves both the
 * old value and the mark alone. Forces either gather in two pending sums or go into the velocity
 * at once.
 */
#include "platform/rigidbody.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

namespace {

// Keeps the division by the mass in addForce finite: at this limit 1 / mass is about 1,000,000.
constexpr float kLeastMass = 1e-6f;

bool inRange(float value, float least) {
    // Positive infinity would pass the comparison alone, so it needs the first test.
    return std::isfinite(value) && value >= least;
}

// Scenes are data: a value that cannot be simulated is reported and the old one kept.
bool acceptable(const Rigidbody& body, const char* what, float value, float least) {
    if (inRange(value, least)) return true;
    log::warn("the rigid body of \"{}\" cannot take {} {}", body.gameObject().name(), what, value);
    return false;
}

// Serves the constructor, so its warning names no object. A mass of 0 lies below kLeastMass and
// comes back as the default, 1.
float checked(const char* what, float value, float least, float fallback) {
    if (inRange(value, least)) return value;
    log::warn("a rigid body was given {} {}; it keeps {}", what, value, fallback);
    return fallback;
}

}  // namespace

Rigidbody::Rigidbody(const RigidbodyDef& def) : def_(def) {
    const RigidbodyDef defaults;
    def_.mass = checked("the mass", def.mass, kLeastMass, defaults.mass);
    def_.drag = checked("the drag", def.drag, 0, defaults.drag);
    def_.angularDrag = checked("the angular drag", def.angularDrag, 0, defaults.angularDrag);
    // Bits outside the mask are dropped without a warning: 57 becomes 56.
    def_.constraints = def.constraints & RigidbodyConstraints::kFreezeAll;
}

Rigidbody::Rigidbody(const Rigidbody& other) : Cloneable(other), def_(other.def_) {}

void Rigidbody::setMass(float mass) {
    if (!acceptable(*this, "the mass", mass, kLeastMass)) return;
    def_.mass = mass;
    settingsChanged();
}

void Rigidbody::setDrag(float drag) {
    if (!acceptable(*this, "the drag", drag, 0)) return;
    def_.drag = drag;
    settingsChanged();
}

void Rigidbody::setAngularDrag(float angularDrag) {
    if (!acceptable(*this, "the angular drag", angularDrag, 0)) return;
    def_.angularDrag = angularDrag;
    settingsChanged();
}

void Rigidbody::setUseGravity(bool useGravity) {
    def_.useGravity = useGravity;
    settingsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    def_.isKinematic = kinematic;
    settingsChanged();
}

void Rigidbody::setConstraints(int mask) {
    def_.constraints = mask & RigidbodyConstraints::kFreezeAll;
    settingsChanged();
}

void Rigidbody::setVelocity(Vec3 velocity) {
    if (!isFinite(velocity)) {
        log::warn("the rigid body of \"{}\" cannot take a velocity that is not a number",
                  gameObject().name());
        return;
    }
    velocity_ = velocity.xy();
    motionChanged_ = true;
}

void Rigidbody::setAngularVelocity(Vec3 angularVelocity) {
    // x and y are ignored, so only z has to be finite.
    if (!std::isfinite(angularVelocity.z)) {
        log::warn("the rigid body of \"{}\" cannot take an angular velocity that is not a number",
                  gameObject().name());
        return;
    }
    angularVelocity_ = angularVelocity.z;
    motionChanged_ = true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!isFinite(force)) {
        log::warn("the rigid body of \"{}\" cannot take a force that is not a number",
                  gameObject().name());
        return;
    }
    if (def_.isKinematic) return;
    const Vec2 f = force.xy();
    switch (mode) {
        case ForceMode::Force:
            // Summed, so several calls before one step add up.
            pendingForce_ = pendingForce_ + f;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ = pendingAcceleration_ + f;
            break;
        case ForceMode::Impulse:
            // Uses the mass of this moment: an impulse of 4 on a mass of 2 adds 2 to the velocity,
            // and a later setMass does not alter that.
            velocity_ = velocity_ + f * (1.0f / def_.mass);
            motionChanged_ = true;
            break;
        case ForceMode::VelocityChange:
            velocity_ = velocity_ + f;
            motionChanged_ = true;
            break;
    }
}

}  // namespace qp
