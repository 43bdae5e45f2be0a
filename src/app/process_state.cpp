/*
 * Resets process-wide state through its owners' reset functions, or by direct assignment for the
 * slide flag, whose resting value is true, and the sound controller.
 */
#include "app/process_state.hpp"

#include "effects/slide_effect.hpp"
#include "input/utility.hpp"
#include "platform/material.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/bg_sound_controller.hpp"
#include "state/shared_state.hpp"

namespace qp::app {

void resetProcessState() {
    resetSharedState();
    Utility::resetTouchState();
    SlideEffect::isSlideEffectDone = true;
    BgSoundController::instance = {};
    Materials::clear();
    SpriteRenderer::forgetNaturalSizes();
}

}  // namespace qp::app
