/*
 * Starts one endless springy swell, equal in width and height.
 */
#include "effects/scale_btn_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {

void ScaleBtnEffect::start() {
    startElasticPulse(*this, {1.1f, 1.1f});
}

}  // namespace qp
