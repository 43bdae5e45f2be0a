#pragma once

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"
#include "platform/routine.hpp"
#include "state/shared_state.hpp"

namespace qp {

// Sends bubbles up through the classic round, one after another, while the spawning switch
// `BubbleSpawner::bubbleinstantiate_check` is on. The classic round has no levels, so its pace
// and cargo shares are fixed here.
class ClassicBubbleSpawner : public Cloneable<ClassicBubbleSpawner, Behaviour> {
  public:
    // The steady upward push on a bubble, against no gravity: about 2.5 s from the bottom of
    // the screen to the middle.
    static constexpr float kRiseForce = 1.6f;
    // Seconds from one bubble to the next.
    static constexpr float kSpawnInterval = 1.1f;
    static constexpr float kColliderDelay = 0.3f;
    static constexpr float kSpawnHeight = -7;
    // Bubbles rise across the part of the field where the target may stand.
    static constexpr float kMinX = -2;
    static constexpr float kMaxX = 6.5f;
    // One bubble in this many carries a power-up (any of the four), and one in this many of
    // the rest a coin package; all others carry a candy.
    static constexpr int kPowerUpOneIn = 10;
    static constexpr int kCoinsOneIn = 6;
    static constexpr int kPowerUpKinds = 4;

    // Scene data.
    Ref<GameObject> bubble;
    Ref<GameObject> Instantiate_Bubbles;

    // Starts the chain of bubbles; one still waiting from an earlier round ends first.
    void startSpawning();
    // Takes every bubble out of the sky, risen or still on its way up.
    void clearSky();

  private:
    Routine spawnChain();
    Routine letBeHit(Ref<GameObject> made);
    void makeBubble();
    void fillCargo(GameObject& cargo);

    RoutineHandle chain_;
    // Bubbles made but not yet under Instantiate_Bubbles.
    std::vector<Ref<GameObject>> young_;
};

}  // namespace qp
