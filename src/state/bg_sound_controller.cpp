/*
 * Keeps a single music object: the first to wake registers itself and outlives loads, and later
 * ones destroy their own object.
 */
#include "state/bg_sound_controller.hpp"

#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace qp {

void BgSoundController::awake() {
    if (instance && instance.get() != this) {
        gameObject().scene().destroy(gameObject());
        return;
    }
    instance = this;
    gameObject().scene().keepOnLoad(gameObject());
}

}  // namespace qp
