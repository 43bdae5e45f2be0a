#pragma once

namespace qp {

class GameObject;

// Ends the draggable state of objects for good, once they have been put where they belong.
class CollisionScript {
  public:
    // Removes the drag of whichever of the two objects has one, the first one first.
    static void DestroyDrag(GameObject* objgameobject, GameObject* objother);
    // Puts the object's sprites back at their rest order and takes away its drag, its tweens,
    // its box collider (a "screwdriver" keeps its own) and its bounce.
    static void DestroyDraggingObjectDrag(GameObject* myDrag_gameobject);
    // Stops the object where it is and takes away its box collider and bounce; it keeps its
    // drag. `objother` takes no part.
    static void DestroyDragWithOutBoxCollider(GameObject* objgameobject, GameObject* objother);
};

}  // namespace qp
