#pragma once

#include <string>
#include <vector>

#include "platform/call_table.hpp"
#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace qp {

class GameObject;

// One handler of a button: a method called by name, with its argument, on the behaviours of
// a target object.
struct ButtonHandler {
    Ref<GameObject> target;
    std::string method;
    CallArg arg;
};

// Keys that press a control wherever the focus is: the back key (Escape, a controller's B) and
// the pause key (P, a controller's Start).
enum class Shortcut : unsigned { Back = 1, Pause = 2 };

// A control that is pressed through its object's UiNode rectangle.
//
// A click is a press and a release over the same button (so a player can slide off a button to
// change their mind). When it fires, the event system's selected control becomes the button's
// object, then the handlers run in the order they were added, then the click sound is asked for.
// Handlers are found by name when the click fires, so a method missing then is logged and the
// other handlers still run.
class UiButton : public Cloneable<UiButton, Component> {
  public:
    UiButton() = default;
    // A copy starts unpressed, whatever the original was doing.
    UiButton(const UiButton& other);

    // A button that is not interactable takes no press: presses go to what lies below it.
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    void addHandler(GameObject& target, std::string method, CallArg arg = {});
    const std::vector<ButtonHandler>& handlers() const { return handlers_; }
    void clearHandlers() { handlers_.clear(); }
    void invokeHandlers() const;

    // The sound named here is played on each click; empty for none.
    const std::string& clickSound() const { return clickSound_; }
    void setClickSound(std::string sound) { clickSound_ = std::move(sound); }

    // The topmost control on the screen that answers a shortcut is pressed by it.
    bool answers(Shortcut key) const { return (shortcuts_ & static_cast<unsigned>(key)) != 0; }
    void answer(Shortcut key) { shortcuts_ |= static_cast<unsigned>(key); }

    // The control a screen's focus starts on, when it comes up with the keyboard in use.
    bool focusFirst() const { return focusFirst_; }
    void setFocusFirst(bool first) { focusFirst_ = first; }

    // True while the pointer that went down on this button is held over it: drawn pressed.
    bool pressedLook() const { return pressedLook_; }

  private:
    friend class UiSystem;
    bool interactable_ = true;
    std::vector<ButtonHandler> handlers_;
    std::string clickSound_;
    unsigned shortcuts_ = 0;
    bool focusFirst_ = false;
    bool pressedLook_ = false;
};

}  // namespace qp
