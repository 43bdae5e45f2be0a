/*
 * Reads and shifts the sorting order of an object's own sprite and of its direct children's
 * sprites; objects without a sprite are passed over, and a shift by 5 is undone by a shift of -5.
 */
#include "bubbles/sprite_orders.hpp"

#include "platform/game_object.hpp"
#include "platform/sprite_renderer.hpp"

namespace qp {

int orderOf(const GameObject& object) {
    const auto* sprite = object.getComponent<SpriteRenderer>();
    return sprite ? sprite->sortingOrder() : 0;
}

void addToOrder(GameObject& object, int delta) {
    if (auto* sprite = object.getComponent<SpriteRenderer>())
        sprite->setSortingOrder(sprite->sortingOrder() + delta);
}

bool firstChildHasSprite(const GameObject& object) {
    return object.childCount() > 0 && object.child(0)->getComponent<SpriteRenderer>() != nullptr;
}

void addToChildOrders(GameObject& object, int delta) {
    for (int i = 0; i < object.childCount(); ++i) addToOrder(*object.child(i), delta);
}

}  // namespace qp
