#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/event_system.hpp"
#include "platform/math.hpp"
#include "platform/pointer_event.hpp"
#include "platform/ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"

namespace qp {

class Behaviour;
class Canvas;
class Engine;
class GameObject;
class UiButton;

// The collider under a pointer pixel, as the physics world and the camera find it.
using ColliderPicker = std::function<PointerPick(Vec2 pixel)>;
// Plays a click sound by name; the audio system provides it.
using ClickSoundPlayer = std::function<void(std::string_view sound)>;

// What a press at a point reaches on the UI.
struct UiHit {
    // Something on a shown canvas is there: the press is the UI's, not the colliders'.
    bool onUi = false;
    // The interactable button that takes it; none when a panel or a disabled control's
    // image catches it.
    UiButton* button = nullptr;
};

// Delivers the frame's pointer presses and releases, in the order they happened.
//
// A press goes to the topmost thing under the pointer: canvases from the highest sort order
// down, and within a canvas the object last in the tree (a later sibling, or a child over its
// parent). What counts is an interactable button or an image marked as a raycast target; hidden
// canvases, inactive objects and disabled buttons are not there for presses. A canvas with
// nothing under the pointer lets the press through to the canvases below, unless it is modal:
// a modal canvas keeps every press for itself.
//
// A press the UI does not take goes to the collider under the pointer, if a collider picker is
// set: its object's behaviours get onPointerDown, onPointerDrag in every later frame while the
// pointer is held (the same object, wherever the pointer is), and onPointerUp on release.
//
// Keys and a controller reach the controls too. The controls that can be pressed now (shown,
// interactable and not covered) are in reading order, row by row from the top, left to right
// in a row. Tab and Shift+Tab go round them; the arrow keys and the d-pad go to the next or the
// previous (left, right) or to the nearest in the row above or below (up, down). Return presses
// the focused control, and so do Space and a controller's A unless the round has those keys for
// its bow. While the keyboard or a controller was used last, a screen that comes up has its
// first control focused (a back button only when there is nothing else), and the focus is shown;
// a press of the pointer hides it. The back and pause shortcuts press the topmost control that
// answers them, wherever the focus is; the key is then used up, so nothing else acts on it.
class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void processPointer();
    void processKeys();

    // Set by the round while its bow plays with the arrow keys, Space and A.
    void setPlayHasKeys(bool has) { playHasKeys_ = has; }
    bool playHasKeys() const { return playHasKeys_; }
    // The controls that can be pressed now, in the order the focus visits them.
    std::vector<UiButton*> focusOrder() const;
    // The focused control while the focus is shown; none otherwise.
    UiButton* focused() const;
    // Where the focus is drawn: a frame around the focused control.
    std::optional<Rect> focusMarker() const;
    static constexpr float kFocusMargin = 6;
    void setFocus(UiButton* button) { focus_ = button; }

    EventSystem& eventSystem() { return eventSystem_; }
    const EventSystem& eventSystem() const { return eventSystem_; }
    void setColliderPicker(ColliderPicker picker) { picker_ = std::move(picker); }
    void setClickSoundPlayer(ClickSoundPlayer player) { playClick_ = std::move(player); }

    // Shown canvases, bottom first: the order they are drawn in.
    std::vector<Canvas*> shownCanvases() const;
    UiHit hitAt(Vec2 point) const;
    // The interactable buttons of this name on shown canvases, for scripts that press by name.
    std::vector<UiButton*> pressableButtons(std::string_view name) const;
    // What a completed press does: select the button's object, run its handlers, then its
    // click sound.
    void click(UiButton& button);

  private:
    void pointerWentDown(Vec2 point);
    void pointerWentUp(Vec2 point);
    void pointerDragged(Vec2 point);
    void refreshPressedLook();
    Vec3 worldPoint(Vec2 point) const;
    void sendToPointerTarget(void (Behaviour::*handler)(const PointerEvent&),
                             const PointerEvent& event);
    bool pressShortcut(Shortcut key);
    void moveFocus(const std::vector<UiButton*>& order);
    bool confirmPressed() const;
    void useConfirm();
    bool reachable(const UiButton& button) const;

    Engine& engine_;
    EventSystem eventSystem_;
    ColliderPicker picker_;
    ClickSoundPlayer playClick_;
    Ref<UiButton> pressedButton_;    // went down on, not yet released
    Ref<UiButton> lookPressed_;      // drawn pressed now
    Ref<GameObject> pointerTarget_;  // the collider's object that got the press
    Ref<UiButton> focus_;
    bool focusUntouched_ = false;  // where the screen started it, not moved since
    bool playHasKeys_ = false;
};

}  // namespace qp
