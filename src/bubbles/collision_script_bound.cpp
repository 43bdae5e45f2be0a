/*
 * Destroys an object that enters this trigger if it carries one of three tags; an object with none
 * of them passes through untouched.
 */
#include "bubbles/collision_script_bound.hpp"

#include "platform/collider.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "state/game_names.hpp"

namespace qp {

void CollisionScript_Bound::onTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.compareTag(names::kBubbleTag) || object.compareTag(names::kCoinTag) ||
        object.compareTag(names::kPoppedBubbleTag))
        object.scene().destroy(object);
}

}  // namespace qp
