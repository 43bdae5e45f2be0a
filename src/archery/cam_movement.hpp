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

    void start() override;
    void update() override;

    void setArrow(GameObject* _arrow);
    void resetCamera();
};

}  // namespace qp
