/*
 * Turns a hit's height into points: 0.5 lies above the 50 ring's limit of 0.34 and scores 40.
 */
#include "classic/target_rings.hpp"

namespace qp {

int ringPoints(float d) {
    for (const TargetRing& ring : kTargetRings)
        if (d > ring.above && d < ring.below) return ring.points;
    return 0;
}

}  // namespace qp
