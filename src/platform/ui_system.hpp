#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/event_system.hpp"
#include "platform/math.hpp"
#include "platform/pointer_event.hpp"
#include "platform/ref.hpp"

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
class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void processPointer();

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

    Engine& engine_;
    EventSystem eventSystem_;
    ColliderPicker picker_;
    ClickSoundPlayer playClick_;
    Ref<UiButton> pressedButton_;    // went down on, not yet released
    Ref<UiButton> lookPressed_;      // drawn pressed now
    Ref<GameObject> pointerTarget_;  // the collider's object that got the press
};

}  // namespace qp
