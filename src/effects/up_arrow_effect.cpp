/*
 * Starts the bob once and leaves the motion to startArrowBob.
 */
#include "effects/up_arrow_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {

void UpArrowEffect::start() {
    startArrowBob(*this, {0, 0.2f}, -1);
}

}  // namespace qp
