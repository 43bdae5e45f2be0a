/*
 * Clears away what lands, by tag; other objects stay. A popped coin package was already paid for
 * in TargetPopper::sendCoins, so destroying it here takes nothing back.
 */
#include "bubbles/collision_script_drop.hpp"

#include "platform/collision.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/scene.hpp"
#include "state/game_names.hpp"

namespace qp {

void CollisionScript_Drop::onCollisionEnter(const Collision& collision) {
    GameObject* object = collision.gameObject;
    if (!object) return;
    if (object->compareTag(names::kDroppedCandyTag)) {
        object->scene().destroy(*object);
    } else if (object->compareTag(names::kCoinTag)) {
        log::info("the coin package \"{}\" reached the ground", object->name());
        object->scene().destroy(*object);
    }
}

}  // namespace qp
