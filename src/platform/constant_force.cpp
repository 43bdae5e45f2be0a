/*
 * Holds a force that is always finite: a bad one becomes zero in the constructor, while the setter
 * keeps the previous force.
 */
#include "platform/constant_force.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

ConstantForce::ConstantForce(Vec3 force, bool enabled) : enabled_(enabled) {
    if (isFinite(force)) {
        force_ = force;
    } else {
        // Names no object, since a component under construction has no owner yet.
        log::warn("a constant force was given a force that is not a number; it pushes with none");
    }
}

void ConstantForce::setForce(Vec3 force) {
    if (!isFinite(force)) {
        log::warn("the constant force of \"{}\" cannot take a force that is not a number",
                  gameObject().name());
        return;
    }
    force_ = force;
}

}  // namespace qp
