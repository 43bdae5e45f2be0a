#pragma once

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"

namespace qp {

// Decides what a popped bubble's cargo does: a candy drops and scores, a coin package flies to
// the counter and pays, a power-up comes to life for a while.
class TargetPopper : public Cloneable<TargetPopper, Behaviour> {
  public:
    static constexpr Vec3 kSlowDownPlace{-6, 2, 0};
    // The sword copies wait in a row across the top of the bubbles' span, inside the view and
    // under the round's bars, for the rising bubbles to meet them.
    static constexpr Vec3 kFirstSword{0.6f, 3.6f, 0};
    static constexpr float kSwordSpacing = 1.8f;

    // Set by the scene, or else looked up by name when first needed: the round's world is still
    // hidden when this behaviour starts, and hidden objects cannot be found by name.
    // Holds the cargo of popped bubbles while it falls; its scene object is "Poped_Bubble".
    Ref<GameObject> poppedBubbles;
    Ref<GameObject> Port_PowerUp;
    Ref<GameObject> Port_Coin;
    Ref<GameObject> Instantiate_Bubbles;
    // Where the sword copies wait, so that they leave with the round.
    Ref<GameObject> Sword_Copies;

    void start() override;

    // Hands out what a popped bubble carries (formerly `Poped_DroppedCandy`).
    void popBubble(GameObject* bubble);
    // Keeps a roaming or slowing power-up at work until it is gone.
    Routine start_PowerUp(Ref<GameObject> dropitem);
    // After delaytime the oldest live power-up goes, which need not be dropitem.
    Routine Stop_PowerUp(Ref<GameObject> dropitem, float delaytime);
    // Takes away every drop, power-up and sword copy of the round and ends their routines; for
    // the flow controller's teardown of a round.
    void ClearRoundItems();

  private:
    void dropCandy(GameObject& cargo);
    void sendCoins(GameObject& cargo);
    void wakePowerUp(GameObject& cargo);
    void startBomb(GameObject& bomb);
    void copySwords(GameObject& sword);
    void startBlade(GameObject& blade);
    void startSlowDown(GameObject& slowDown);
    void weighBubbles(float mass, float drag, float angularDrag);
    void refreshSlowDownMark();
    GameObject* holder(Ref<GameObject>& ref, const char* name);
    GameObject* slowDownObject();

    Ref<GameObject> slowDown_;
};

}  // namespace qp
