#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {

class Camera;

// A floating text that rises, fades out square to the camera, and removes itself.
class RisingText : public Cloneable<RisingText, Behaviour> {
  public:
    static constexpr Vec3 kRise{0, 1, 0};
    // Opacity lost per second: the text lives 2 s.
    static constexpr float kLifeLoss = 0.5f;

    Vec3 risePerSecond = kRise;
    float alpha = 1;
    float life_loss = kLifeLoss;
    Ref<Camera> camera;
    Color color{1, 1, 1, 1};

    void start() override;
    void update() override;
    void setup(int points, float duration, float rise_speed);
};

}  // namespace qp
