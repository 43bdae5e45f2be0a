#pragma once

#include "bubbles/bubble_spawner.hpp"

namespace qp::bench {

// The play area holds at most this many bodies at the game's own density (a bubble is 1.4
// across, the area 6.74 wide and 12 high). A benchmark with more puts the rest in bands of the
// same size and density stacked under the play area, so that a larger count measures the cost of
// a body, not of crowding one area ever fuller. BM_RoundFrame and its bare Box2D yardstick lay
// them out alike.
constexpr int kPlayAreaBodies = 30;
constexpr float kBandHeight = 12;
// How often a bubble that rose out of its band is put back at its foot.
constexpr int kFramesBetweenTopUps = 15;

// The top of the band the banded bubble `index` (from 0) rises in.
inline float bandTop(int index) {
    return BubbleSpawner::kSpawnHeight - kBandHeight * static_cast<float>(index / kPlayAreaBodies);
}

}  // namespace qp::bench
