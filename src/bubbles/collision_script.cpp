/*
 * Strips from an object what makes it draggable. DestroyDrag picks one of two objects and hands it
 * to DestroyDraggingObjectDrag, which changes nothing on an object without a Drag, so a repeated
 * call does no harm.
 */
#include "bubbles/collision_script.hpp"

#include "bubbles/drag.hpp"
#include "bubbles/sprite_orders.hpp"
#include "effects/bounce_effect.hpp"
#include "platform/box_collider.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/tween_service.hpp"

namespace qp {

namespace {

template <class T>
void removeIfPresent(GameObject& object) {
    if (T* component = object.getComponent<T>()) object.removeComponent(*component);
}

}  // namespace

void CollisionScript::DestroyDrag(GameObject* objgameobject, GameObject* objother) {
    if (objgameobject && objgameobject->getComponent<Drag>()) {
        DestroyDraggingObjectDrag(objgameobject);
    } else {
        DestroyDraggingObjectDrag(objother);
    }
}

void CollisionScript::DestroyDraggingObjectDrag(GameObject* myDrag_gameobject) {
    if (!myDrag_gameobject) return;
    GameObject& object = *myDrag_gameobject;
    Drag* drag = object.getComponent<Drag>();
    if (!drag) return;
    // The children shed the parent's present order, lift included, so this has to run before the
    // parent's own order is lowered.
    if (firstChildHasSprite(object)) addToChildOrders(object, -orderOf(object));
    addToOrder(object, -Drag::kLiftedOrder);
    object.engine().tweens().stop(object);
    object.removeComponent(*drag);
    if (object.name() != "screwdriver") removeIfPresent<BoxCollider>(object);
    removeIfPresent<BounceEffect>(object);
}

void CollisionScript::DestroyDragWithOutBoxCollider(GameObject* objgameobject,
                                                    GameObject* /*objother*/) {
    if (!objgameobject) return;
    GameObject& object = *objgameobject;
    object.engine().tweens().stop(object);
    removeIfPresent<BoxCollider>(object);
    removeIfPresent<BounceEffect>(object);
    // Set after the tweens are stopped, so that no running tween writes over it.
    object.transform().setLocalScale({1, 1, 0});
}

}  // namespace qp
