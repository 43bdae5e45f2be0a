#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

class Rigidbody;

// Makes its holder, an arrow or a woken power-up, pop the bubbles it touches. A holder pops
// arrow_power_consumption bubbles and is then spent; one that starts at 0 never is.
class TargetHitter : public Cloneable<TargetHitter, Behaviour> {
  public:
    int arrow_power_consumption = 0;
    // Set on the bow's arrows: when such a holder ends, the bow is readied again. A power-up
    // leaves the bow alone, or the arrow nocked meanwhile would get a second one beside it.
    bool asksForNextArrow = false;

    void onTriggerEnter(Collider& other) override;
    void update() override;

  private:
    void pop(GameObject& bubble);
    void countWantedCandy(const GameObject& bubble) const;
    void askForNextArrow() const;
    GameObject* gameManager() const;

    // Kept from the first look: the holder is turned along its flight every frame.
    Ref<Rigidbody> body_;
};

}  // namespace qp
