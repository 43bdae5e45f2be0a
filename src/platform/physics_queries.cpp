/*
 * Answers point, area and ray queries against colliders placed in the world. Each query asks the
 * world for colliders near a rectangle, drops those that are disabled, out of the world, inactive
 * or on an unwanted layer, then tests the exact four-cornered outline. Point and area queries work
 * in x and y and pick the lowest z; the ray cast also uses depth and picks the shortest distance.
 * The outline tests share outwardNormal(), so they work for either winding of the corners.
 */
#include "platform/physics_queries.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/raycast.hpp"

namespace qp {

namespace {

// Past this, a ray's reach is as good as endless and keeps the broad query finite.
constexpr float kLongestRay = 1e6f;
constexpr float kParallel = 1e-9f;

using Corners = std::array<Vec2, 4>;

// Positive when b lies counter-clockwise from a.
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float dot2(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

bool onLayers(const GameObject& object, int mask) {
    const int layer = object.layer();
    // The range check comes first because shifting by a negative count or by 32 and more is
    // undefined. Layer 3 with mask 8 passes: 8 >> 3 is 1.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

bool queryable(const Collider& c, int mask) {
    return c.enabled() && c.placedShape().inWorld && c.gameObject().activeInHierarchy() &&
           onLayers(c.gameObject(), mask);
}

// +1 when the corners run counter-clockwise, -1 when clockwise.
float winding(const Corners& q) {
    return cross(q[1] - q[0], q[2] - q[0]) >= 0 ? 1.0f : -1.0f;
}

// Outward normal of the edge from corner i to the next.
Vec2 outwardNormal(const Corners& q, std::size_t i) {
    const Vec2 e = q[(i + 1) % 4] - q[i];
    // Not unit length: it is as long as the edge. For a counter-clockwise outline, a bottom edge
    // (2, 0) gives (0, -2), pointing down.
    return Vec2{e.y, -e.x} * winding(q);
}

// A point is inside when it is beyond none of the edges; one exactly on an edge counts as inside.
bool contains(const Corners& q, Vec2 p) {
    for (std::size_t i = 0; i < 4; ++i)
        if (dot2(outwardNormal(q, i), p - q[i]) > 0) return false;
    return true;
}

// Separating axes: the rectangle's two and the outline's four edge normals.
bool overlapsBox(const Corners& q, Vec2 lo, Vec2 hi) {
    const Corners box{{lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}};
    auto separatedAlong = [&](Vec2 axis) {
        float minQ = std::numeric_limits<float>::infinity(), maxQ = -minQ;
        float minB = minQ, maxB = -minQ;
        for (std::size_t i = 0; i < 4; ++i) {
            minQ = std::min(minQ, dot2(axis, q[i]));
            maxQ = std::max(maxQ, dot2(axis, q[i]));
            minB = std::min(minB, dot2(axis, box[i]));
            maxB = std::max(maxB, dot2(axis, box[i]));
        }
        // Strict comparisons, so shapes that only touch still overlap.
        return maxQ < minB || maxB < minQ;
    };
    if (separatedAlong({1, 0}) || separatedAlong({0, 1})) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (separatedAlong(outwardNormal(q, i))) return false;
    return true;
}

// Where the ray enters the collider's outline raised to its depth slab; a ray starting inside
// misses it.
bool enters(const PlacedShape& shape, const Ray& ray, float reach, float& distance, Vec3& normal) {
    // The ray is inside the solid between the latest entry and the earliest exit over all its
    // faces. Both start unbounded and are narrowed by the depth slab, then by each edge.
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vec3 enterNormal;
    const Vec3 o = ray.origin;
    const Vec3 d = ray.direction;
    if (std::fabs(d.z) < kParallel) {
        // A ray running level with the slab never crosses its faces, so it must already lie within
        // the depth.
        if (std::fabs(o.z - shape.z) > shape.halfDepth) return false;
    } else {
        // Distances to the two depth faces: for z 5, half depth 1 and a ray from z 0 along +z,
        // they are 4 and 6, so it enters at 4.
        const float a = (shape.z - shape.halfDepth - o.z) / d.z;
        const float b = (shape.z + shape.halfDepth - o.z) / d.z;
        enter = std::min(a, b);
        exit = std::max(a, b);
        enterNormal = {0, 0, d.z > 0 ? -1.0f : 1.0f};
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 n = outwardNormal(shape.corners, i);
        const float along = dot2(n, d.xy());
        const float offset = dot2(n, o.xy() - shape.corners[i]);
        if (std::fabs(along) < kParallel) {
            // Parallel to this edge and outside it, the ray can never get in.
            if (offset > 0) return false;
            continue;
        }
        // Solves offset + along * t = 0. With normal (-1, 0) on an edge at x 2 and a ray from x 0
        // along +x, offset is 2, along is -1 and t is 2. The normal's length cancels out.
        const float t = -offset / along;
        if (along < 0 && t > enter) {
            enter = t;
            const float length = n.length();
            enterNormal = {n.x / length, n.y / length, 0};
        } else if (along > 0) {
            exit = std::min(exit, t);
        }
    }
    // An entry behind the origin covers both a ray starting inside and a solid behind it.
    if (enter > exit || enter < 0 || enter > reach) return false;
    distance = enter;
    normal = enterNormal;
    return true;
}

template <class Test>
Collider* nearestToCamera(PhysicsWorld& world, Vec2 lo, Vec2 hi, int mask, const Test& test) {
    Collider* best = nullptr;
    for (Collider* c : world.collidersNear(lo, hi)) {
        if (!queryable(*c, mask) || !test(c->placedShape().corners)) continue;
        // Lower z counts as nearer; on a tie the first one found stays.
        if (!best || c->placedShape().z < best->placedShape().z) best = c;
    }
    return best;
}

}  // namespace

Collider* overlapPoint(PhysicsWorld& world, Vec2 point, int layerMask) {
    return nearestToCamera(world, point, point, layerMask,
                           [&](const Corners& q) { return contains(q, point); });
}

Collider* overlapArea(PhysicsWorld& world, Vec2 cornerA, Vec2 cornerB, int layerMask) {
    const Vec2 lo{std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y)};
    const Vec2 hi{std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y)};
    return nearestToCamera(world, lo, hi, layerMask,
                           [&](const Corners& q) { return overlapsBox(q, lo, hi); });
}

// Unlike the world queries, this checks neither the layer nor whether the object is active.
bool overlapsPoint(const Collider& collider, Vec2 point) {
    return collider.enabled() && collider.placedShape().inWorld &&
           contains(collider.placedShape().corners, point);
}

Bounds Collider::bounds() const {
    const LocalBox box = localBox();
    const Transform& t = transform();
    Vec3 lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
            std::numeric_limits<float>::infinity()};
    Vec3 hi = -lo;
    for (float sx : {-0.5f, 0.5f}) {
        for (float sy : {-0.5f, 0.5f}) {
            for (float sz : {-0.5f, 0.5f}) {
                // All eight corners are transformed because rotation can make any of them the
                // extreme one; the result is the axis-aligned box around them.
                const Vec3 corner =
                    t.transformPoint(box.center + Vec3::scale(box.size, {sx, sy, sz}));
                lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)};
                hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)};
            }
        }
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool PhysicsWorld::raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask,
                           bool hitTriggers) {
    const float length = ray.direction.length();
    // Written as a negation so that a NaN length is rejected along with zero.
    if (!(length > 0) || !std::isfinite(length) || std::isnan(maxDistance)) {
        log::warn("a ray cast needs a direction and a distance");
        return false;
    }
    // With unit direction, distances along the ray are world units, as enters() and the reach
    // expect.
    const Ray unit{ray.origin, ray.direction / length};
    const float reach = std::min(maxDistance, kLongestRay);
    const Vec3 end = unit.point(reach);
    const Vec2 lo{std::min(unit.origin.x, end.x), std::min(unit.origin.y, end.y)};
    const Vec2 hi{std::max(unit.origin.x, end.x), std::max(unit.origin.y, end.y)};
    bool found = false;
    for (Collider* c : collidersNear(lo, hi)) {
        if (!queryable(*c, layerMask) || (c->isTrigger() && !hitTriggers)) continue;
        float distance = 0;
        Vec3 normal;
        if (!enters(c->placedShape(), unit, reach, distance, normal)) continue;
        // On equal distances the first hit stays. hit is written only for an accepted collider, so
        // a miss leaves the caller's value unchanged.
        if (found && distance >= hit.distance) continue;
        hit = {c, unit.point(distance), normal, distance};
        found = true;
    }
    return found;
}

}  // namespace qp
