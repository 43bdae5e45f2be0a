#pragma once

#include <string>

#include "platform/behaviour.hpp"

namespace qp {

// Keeps a sound control's picture in step with the mute flag wherever the control is built:
// a screen built while the game is muted (a start with --mute, the main menu rebuilt on the way
// back from the classic round) shows it muted from its first frame, not only after a press.
class SoundLook : public Cloneable<SoundLook, Behaviour> {
  public:
    // With both set, the image shows one or the other. With neither, the image fades out while
    // muted, uncovering the muted look drawn under it.
    std::string soundOnSprite;
    std::string mutedSprite;

    void onEnable() override { show(); }
    void update() override { show(); }

  private:
    void show();
};

}  // namespace qp
