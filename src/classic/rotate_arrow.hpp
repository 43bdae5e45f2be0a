#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace qp {

class bowAndArrow;

// The classic arrow: flies point first, scores by ring where it strikes the target, pops the
// bubbles it passes through and ends on the walls named "Cube".
class rotateArrow : public Cloneable<rotateArrow, Behaviour> {
  public:
    // How long an arrow shows in the target before the next one is nocked.
    static constexpr float kNextArrowPause = 0.8f;
    static constexpr float kMissMeterDelay = 1;
    static constexpr Vec3 kScoreTextOffset{-1, 1, 0};

    bool collisionOccurred = false;
    Ref<GameObject> arrowHead;
    Ref<GameObject> risingText;
    Ref<GameObject> bow;

    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;
    const CallTable& callTable() const override;

    // Called by name as "teee" a moment after a miss.
    void drainMeterAfterMiss();
    void setBow(GameObject* _bow);

  private:
    void stick(GameObject& targetObject, float contactY);
    void showPoints(const GameObject& targetObject, int points);
    Routine nextArrowAfterPause(Ref<GameObject> targetObject);
    bowAndArrow* stillInPlay() const;
};

}  // namespace qp
