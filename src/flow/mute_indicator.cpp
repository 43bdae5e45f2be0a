/*
 * Copies Allsound, which is true while the sound is off, to the image's enabled state.
 */
#include "flow/mute_indicator.hpp"

#include "platform/game_object.hpp"
#include "platform/ui_image.hpp"
#include "state/game_manager.hpp"

namespace qp {

void MuteIndicator::update() {
    if (auto* image = gameObject().getComponent<UiImage>())
        image->setEnabled(GameManager::Instance().Allsound);
}

}  // namespace qp
