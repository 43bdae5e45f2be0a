#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

// Lets the round's camera drift after the flying arrow, and puts it back home for the next one.
class camMovement : public Cloneable<camMovement, Behaviour> {
  public:
    static constexpr Vec3 kHome{0, 0, -9.32f};
    static constexpr float kAspect = 0.5625f;

    Ref<GameObject> arrow;
    // How far the camera's centre may drift from home while it follows, so that the view never
    // leaves the scenery: past the sky's edge or under the ground there is nothing to see.
    Vec2 lowestCentre{0, 0};
    Vec2 highestCentre{0, 0};

    void start() override;
    void update() override;

    void setArrow(GameObject* _arrow);
    // Home, and no longer following: an arrow that has ended (stuck in the target, say) must
    // not pull the view away while the next one is aimed.
    void resetCamera();
};

}  // namespace qp
