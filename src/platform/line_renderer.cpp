/*
 * Keeps a line's points behind checked indexes and converts them to world space on request. Reads
 * and writes by index share one range check, which logs the failure, so a bad index leaves the
 * points as they were.
 */
#include "platform/line_renderer.hpp"

#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        log::error("line on \"{}\": a point count of {} is not possible", gameObject().name(),
                   count);
        return;
    }
    // Shrinking drops points from the end; growing keeps those already set.
    points_.resize(static_cast<std::size_t>(count));
}

bool LineRenderer::inRange(int index, const char* action) const {
    if (index >= 0 && index < positionCount()) return true;
    log::error("line on \"{}\": cannot {} point {} of {}", gameObject().name(), action, index,
               positionCount());
    return false;
}

Vec3 LineRenderer::getPosition(int index) const {
    return inRange(index, "read") ? points_[static_cast<std::size_t>(index)] : Vec3{};
}

void LineRenderer::setPosition(int index, Vec3 point) {
    if (inRange(index, "set")) points_[static_cast<std::size_t>(index)] = point;
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (useWorldSpace_) return points_;
    std::vector<Vec3> world;
    world.reserve(points_.size());
    // Converted anew on each call, so the result follows the object's current transform.
    for (Vec3 p : points_) world.push_back(transform().transformPoint(p));
    return world;
}

}  // namespace qp
