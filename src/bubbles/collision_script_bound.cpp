#include "bubbles/collision_script_bound.hpp"

#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"

namespace qp {

void CollisionScript_Bound::onTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.compareTag("bubble") || object.compareTag("coins") ||
        object.compareTag("Poped_PowerUpBubble"))
        object.scene().destroy(object);
}

}  // namespace qp
