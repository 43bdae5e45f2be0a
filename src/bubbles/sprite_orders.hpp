#pragma once

namespace qp {

class GameObject;

// Sorting-order moves shared by dragging and by ending a drag: a dragged object and the
// sprites on its children are lifted above the rest of the scene and put back afterwards.

// The sorting order of the object's sprite; 0 when it has none.
int orderOf(const GameObject& object);
void addToOrder(GameObject& object, int delta);
bool firstChildHasSprite(const GameObject& object);
// Moves the order of the sprite on each direct child by `delta`.
void addToChildOrders(GameObject& object, int delta);

}  // namespace qp
