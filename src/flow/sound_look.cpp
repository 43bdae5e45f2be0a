/*
 * Picks the picture from the mute flag each frame: one of two sprites, or, if either name is
 * empty, the same image made clear or opaque.
 */
#include "flow/sound_look.hpp"

#include "platform/game_object.hpp"
#include "platform/ui_image.hpp"
#include "state/game_manager.hpp"

namespace qp {

void SoundLook::show() {
    auto* image = gameObject().getComponent<UiImage>();
    if (!image) return;
    const bool muted = GameManager::Instance().Allsound;
    if (!soundOnSprite.empty() && !mutedSprite.empty()) {
        image->setSprite(muted ? mutedSprite : soundOnSprite);
        return;
    }
    // Only the alpha changes, so the image keeps its tint.
    Color color = image->color();
    color.a = muted ? 0.0f : 1.0f;
    image->setColor(color);
}

}  // namespace qp
