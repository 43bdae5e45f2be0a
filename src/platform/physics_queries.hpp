#pragma once

#include "platform/math.hpp"
#include "platform/physics_world.hpp"

namespace qp {

class Collider;

// 2D queries over the colliders where the last physics step placed them, triggers included.
// When several qualify, the one nearest the camera (least z) is the answer, then the one the
// world found first.
Collider* overlapPoint(PhysicsWorld& world, Vec2 point, int layerMask = kAllLayers);
// The rectangle between two opposite corners, edges included.
Collider* overlapArea(PhysicsWorld& world, Vec2 cornerA, Vec2 cornerB, int layerMask = kAllLayers);
// Whether this collider itself covers the point, whatever lies over it.
bool overlapsPoint(const Collider& collider, Vec2 point);

}  // namespace qp
