/*
 * Guards a box collider's size and centre so that only finite values, and no negative size, reach
 * the simulation. The constructor replaces a bad value with its default, each field on its own;
 * the setters keep the previous value instead.
 */
#include "platform/box_collider.hpp"

#include <cmath>

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

namespace {

// Zero passes, so a box may be flat: (2, 0, 1) is usable, (2, -1, 1) is not.
bool usableSize(Vec3 s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x >= 0 && s.y >= 0 &&
           s.z >= 0;
}

}  // namespace

BoxCollider::BoxCollider(const BoxColliderDef& def)
    : Cloneable(def.enabled, def.isTrigger), size_{1, 1, 1} {
    if (usableSize(def.size)) {
        size_ = def.size;
    } else {
        log::warn("a box collider was given the size ({}, {}, {}); it keeps (1, 1, 1)", def.size.x,
                  def.size.y, def.size.z);
    }
    if (isFinite(def.center)) {
        center_ = def.center;
    } else {
        log::warn("a box collider was given a centre that is not a number; it keeps (0, 0, 0)");
    }
}

void BoxCollider::setSize(Vec3 size) {
    if (!usableSize(size)) {
        log::warn("the box collider of \"{}\" cannot take the size ({}, {}, {})",
                  gameObject().name(), size.x, size.y, size.z);
        return;
    }
    // Stored before changed() raises the version, which tells the world of the new shape.
    size_ = size;
    changed();
}

void BoxCollider::setCenter(Vec3 center) {
    if (!isFinite(center)) {
        log::warn("the box collider of \"{}\" cannot take a centre that is not a number",
                  gameObject().name());
        return;
    }
    center_ = center;
    changed();
}

}  // namespace qp
