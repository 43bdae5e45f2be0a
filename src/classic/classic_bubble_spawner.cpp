/*
 * Releases one bubble after another during a classic round, each with a randomly drawn cargo in
 * its first child. A new bubble is listed in young_ until letBeHit turns on its collider and moves
 * it under Instantiate_Bubbles, and clearSky empties both places. The chain runs while the shared
 * bubbleinstantiate_check is true, so the flag must be set before startSpawning. clearSky must
 * come before it as well, since it stops the chain.
 */
#include "classic/classic_bubble_spawner.hpp"

#include <string>

#include "platform/box_collider.hpp"
#include "platform/constant_force.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/game_names.hpp"

namespace qp {

void ClassicBubbleSpawner::startSpawning() {
    stopRoutine(chain_);
    if (!bubble) {
        log::warn("the classic bubble spawner has no bubble template; no bubbles rise");
        return;
    }
    chain_ = startRoutine(spawnChain());
}

Routine ClassicBubbleSpawner::spawnChain() {
    while (BubbleSpawnerFields::bubbleinstantiate_check && bubble) {
        // The first bubble comes at once; the interval follows it.
        makeBubble();
        co_await waitSeconds(kSpawnInterval);
    }
}

void ClassicBubbleSpawner::makeBubble() {
    // It waits beside the live bubbles until it has cleared the spawn point.
    GameObject* world = Instantiate_Bubbles ? Instantiate_Bubbles->parent() : nullptr;
    GameObject& made = gameObject().scene().instantiate(*bubble, world);
    made.setActive(true);
    if (made.childCount() > 0) {
        fillCargo(*made.child(0));
    } else {
        log::warn("the classic bubble template \"{}\" has no cargo child", bubble->name());
    }
    const float x = engine().random().range(kMinX, kMaxX);
    made.transform().setPosition({x, kSpawnHeight, 0});
    if (auto* force = made.getComponent<ConstantForce>()) {
        force->setEnabled(true);
        force->setForce({0, kRiseForce, 0});
    }
    young_.emplace_back(made);
    startRoutine(letBeHit(&made));
}

void ClassicBubbleSpawner::clearSky() {
    // This also ends the letBeHit waits, so the bubbles in young_ would never move under
    // Instantiate_Bubbles and have to be destroyed from the list.
    stopAllRoutines();
    for (const Ref<GameObject>& young : young_)
        if (young) gameObject().scene().destroy(*young);
    young_.clear();
    for (int i = 0; Instantiate_Bubbles && i < Instantiate_Bubbles->childCount(); ++i)
        gameObject().scene().destroy(*Instantiate_Bubbles->child(i));
}

void ClassicBubbleSpawner::fillCargo(GameObject& cargo) {
    Random& random = engine().random();
    std::string sprite;
    const char* tag = names::kCandyTag;
    // Coins are drawn only when no power-up was: if both constants were 10, power-ups would come
    // in 10% of bubbles, coins in 9% and candies in 81%.
    if (random.rangeInt(0, kPowerUpOneIn) == 0) {
        sprite = names::powerUpCargo(random.rangeInt(1, kPowerUpKinds + 1));
        tag = names::kPowerUpTag;
    } else if (random.rangeInt(0, kCoinsOneIn) == 0) {
        sprite = names::kCoinPackage;
        tag = names::kCoinTag;
    } else {
        sprite = names::candy(random.rangeInt(1, names::kCandyKinds + 1));
    }
    // catchPowerUp tells the kinds of power-up apart by this name.
    cargo.setName(sprite);
    cargo.setTag(tag);
    if (auto* renderer = cargo.getComponent<SpriteRenderer>()) renderer->setSprite(sprite);
}

Routine ClassicBubbleSpawner::letBeHit(Ref<GameObject> made) {
    co_await waitSeconds(kColliderDelay);
    if (!made || made->destroyed()) co_return;
    if (auto* box = made->getComponent<BoxCollider>()) box->setEnabled(true);
    made->setParent(Instantiate_Bubbles.get());
    std::erase_if(young_, [&](const Ref<GameObject>& b) { return !b || b.get() == made.get(); });
}

}  // namespace qp
