#pragma once

#include "platform/behaviour.hpp"
#include "state/shared_state.hpp"

namespace qp {

// Sends up the bubbles of a round at the pace of the chosen level or challenge.
class BubbleSpawner : public Cloneable<BubbleSpawner, Behaviour>, public BubbleSpawnerFields {
public:
    void BubbleSetting_Initializer();
};

}  // namespace qp
