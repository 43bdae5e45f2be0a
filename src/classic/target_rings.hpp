#pragma once

#include <array>

namespace qp {

// One ring of the classic target, by the height of the hit above the target's centre. Both
// bounds are exclusive, so a hit exactly on a line scores the ring outside it.
struct TargetRing {
    int points;
    float above;  // the hit lies higher than this
    float below;  // and lower than this
};

// Innermost first; the first ring that holds the hit scores. The rings reach further below the
// centre than above it.
inline constexpr std::array<TargetRing, 5> kTargetRings{{
    {50, -0.53f, 0.34f},
    {40, -0.76f, 0.6095f},
    {30, -1.021649f, 0.9470826f},
    {20, -1.45483f, 1.36906f},
    {10, -1.48691f, 1.48557f},
}};

inline constexpr int kBullseyePoints = 50;

// The points of a hit `d` units above the target's centre; 0 outside every ring.
int ringPoints(float d);

}  // namespace qp
