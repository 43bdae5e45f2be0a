/*
 * Hands over one endless pulse at the start; no per-frame work follows.
 */
#include "effects/bounce_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {

void BounceEffect::start() {
    startElasticPulse(*this, {0.94f, 1.11f});
}

}  // namespace qp
