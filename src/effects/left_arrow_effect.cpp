/*
 * Starts one sideways bob, which the tween service then repeats.
 */
#include "effects/left_arrow_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {

void LeftArrowEffect::start() {
    startArrowBob(*this, {0.2f, 0}, 0);
}

}  // namespace qp
