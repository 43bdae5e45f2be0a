#pragma once

#include "bubbles/drag_event.hpp"
#include "platform/behaviour.hpp"
#include "platform/math.hpp"

namespace qp {

class Camera;

// Lets the player move its object with the pointer and tells listeners when a drag starts,
// moves and ends. It needs a collider on its object for the pointer to find it.
class Drag : public Cloneable<Drag, Behaviour> {
  public:
    // Bounds that keep a "shower" inside its tray while it is dragged.
    static constexpr float kShowerMinX = -2.55f;
    static constexpr float kShowerMaxX = 2.55f;
    static constexpr float kShowerMinY = 3.16f;
    static constexpr float kShowerMaxY = 5.34f;
    // How far above its rest order a dragged "brush" is drawn.
    static constexpr int kLiftedOrder = 100;

    // Never set: pointer positions are taken at the camera's own plane.
    Vec3 screenPoint;
    Vec3 offset;
    DragEvent ActionDownEvent;
    DragEvent ActionMoveEvent;
    DragEvent ActionUpEvent;

    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;

    void OnDownObject(GameObject* obj);
    void OnUpObject(GameObject* obj);

  private:
    Vec3 pointerWorld(const PointerEvent& event) const;
    void tintArrowHint(Color color) const;
};

}  // namespace qp
