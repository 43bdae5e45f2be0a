/*
 * Starts one endless pulse with the same scales as BounceEffect.
 */
#include "effects/fbe.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {

void FBE::start() {
    startElasticPulse(*this, {0.94f, 1.11f});
}

}  // namespace qp
