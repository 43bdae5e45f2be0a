/*
 * Moves a cloud by a fixed step each frame and wraps it at the right.
 */
#include "effects/cloud_move.hpp"

#include "platform/transform.hpp"

namespace qp {
namespace {

constexpr float kRightEdge = 12;
constexpr float kLeftEdge = -12;

}  // namespace

void cloudMove::update() {
    Vec3 position = transform().position();
    position.x += speed;
    // The overshoot is dropped: a cloud reaching 12.05 restarts at exactly -12.
    if (position.x > kRightEdge) position.x = kLeftEdge;
    transform().setPosition(position);
}

}  // namespace qp
