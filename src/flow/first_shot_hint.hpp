#pragma once

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

class UiText;

// Teaches the bow on the very first round: while an arrow waits on the bow it shows how to
// draw and let go, and once the player has shot it is gone for good, remembered in the store.
// It names the controls of what the player used last: the pointer, the keys or a controller.
class FirstShotHint : public Cloneable<FirstShotHint, Behaviour> {
  public:
    static constexpr const char* kPointerWords = "Hold, pull back\nand let go!";
    static constexpr const char* kKeyWords = "Left/Right aim,\nhold Space,\nlet go to shoot!";
    static constexpr const char* kPadWords = "Stick aims,\nhold A or RT,\nlet go to shoot!";

    // Scene data: the label the words go in.
    Ref<UiText> words;

    void update() override;

  private:
    void show(bool shown);
    void nameControls();
    bool waitingForShot_ = false;
};

}  // namespace qp
