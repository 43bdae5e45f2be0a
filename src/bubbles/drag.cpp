/*
 * Moves an object with the pointer and raises an event at the start, at each move and at the end
 * of a drag. The offset taken on the press is added to each later pointer position, so a press has
 * to come before a drag.
 */
#include "bubbles/drag.hpp"

#include <algorithm>

#include "bubbles/sprite_orders.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/pointer_event.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/tween_service.hpp"

namespace qp {

namespace {

constexpr Color kShown{1, 1, 1, 1};
constexpr Color kHidden{1, 1, 1, 0};

}  // namespace

Vec3 Drag::pointerWorld(const PointerEvent& event) const {
    const Camera* camera = Camera::main(gameObject().scene());
    if (!camera) {
        log::warn("\"{}\" is dragged with no main camera to place it", gameObject().name());
        // onPointerDrag adds the offset back, so without a camera the object stays where it is.
        return transform().position() - offset;
    }
    return camera->screenToWorld({event.position.x, event.position.y, screenPoint.z});
}

void Drag::tintArrowHint(Color color) const {
    GameObject* hint = gameObject().scene().find("Arrow");
    if (auto* sprite = hint ? hint->getComponent<SpriteRenderer>() : nullptr)
        sprite->setColor(color);
}

void Drag::onPointerDown(const PointerEvent& event) {
    // Keeps the grip point: an object at x 2 pressed at 1.5 gets offset 0.5, and a pointer at 3
    // then puts it at 3.5.
    offset = transform().position() - pointerWorld(event);
    if (gameObject().name() == "brush") {
        tintArrowHint(kShown);
        OnDownObject(&gameObject());
    }
    if (ActionDownEvent.hasListeners()) ActionDownEvent.raise();
}

void Drag::onPointerDrag(const PointerEvent& event) {
    const Vec3 p = pointerWorld(event) + offset;
    if (gameObject().name() == "shower") {
        transform().setPosition({std::clamp(p.x, kShowerMinX, kShowerMaxX),
                                 std::clamp(p.y, kShowerMinY, kShowerMaxY), 0});
    } else {
        transform().setPosition({p.x, p.y, 0});
    }
    if (ActionMoveEvent.hasListeners()) ActionMoveEvent.raise();
}

void Drag::onPointerUp(const PointerEvent& /*event*/) {
    engine().input().setPointerVisible(true);
    if (gameObject().name() == "brush") {
        tintArrowHint(kHidden);
        OnUpObject(&gameObject());
    }
    if (ActionUpEvent.hasListeners()) ActionUpEvent.raise();
}

void Drag::OnDownObject(GameObject* obj) {
    engine().tweens().pause(gameObject());
    if (!obj) return;
    addToOrder(*obj, kLiftedOrder);
    if (firstChildHasSprite(*obj)) addToChildOrders(*obj, orderOf(*obj));
}

void Drag::OnUpObject(GameObject* obj) {
    engine().tweens().resume(gameObject());
    if (!obj) return;
    // Mirrors OnDownObject in reverse. A parent at 5 with a child at 1 was lifted to 105 and 106;
    // taking 105 off the child first gives 1 again. With the parent lowered first, the child would
    // lose only 5 and stay at 101.
    if (firstChildHasSprite(*obj)) addToChildOrders(*obj, -orderOf(*obj));
    addToOrder(*obj, -kLiftedOrder);
}

}  // namespace qp
