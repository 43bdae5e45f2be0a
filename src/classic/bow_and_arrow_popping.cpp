// What a classic arrow's pop yields: candies score, coin packages pay the round's coins, and a
// caught power-up works for a while under Port_PowerUp, the oldest going first.
#include "archery/cargo_drop.hpp"
#include "classic/bow_and_arrow.hpp"
#include "effects/fast_rotate.hpp"
#include "effects/rotation.hpp"
#include "platform/animator.hpp"
#include "platform/box_collider.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_image.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

constexpr float kBombLife = 3;
// Sword and blade work longer with their stored level: level 3 gives 6 seconds.
constexpr float kSecondsPerLevel = 2;
constexpr float kSlowDownLife = 8;
constexpr Vec3 kSlowDownPlace{-6, 2, 0};

struct BombSize {
    int level;
    float scale;
};
constexpr BombSize kBombSizes[] = {{2, 1.8f}, {3, 2.1f}, {4, 2.3f}};

// An empty reference matches no name, so the routines below can ask about an item that is already
// gone.
bool is(const Ref<GameObject>& item, const char* name) {
    return item && item->name() == name;
}

void spinTo180(Engine& engine, GameObject& item, float seconds) {
    engine.tweens().start(item, {.kind = TweenKind::Rotate,
                                 .to = {0, 0, 180},
                                 .axes = Axes::Z,
                                 .time = seconds,
                                 .ease = Ease::Linear,
                                 .loop = LoopType::PingPong});
}

}  // namespace

// The first child is the cargo, and the tag that fillCargo gave it picks the reward. The bubble is
// retagged and animated even when it carries nothing.
void bowAndArrow::popBubble(GameObject* bubble) {
    if (!bubble) return;
    bubble->setTag(names::kPoppedBubbleTag);
    cargo_drop::startAnimation(*bubble);
    GameObject* cargo = bubble->childCount() > 0 ? bubble->child(0) : nullptr;
    if (!cargo) {
        log::warn("the popped bubble \"{}\" carries nothing", bubble->name());
        return;
    }
    if (cargo->compareTag(names::kCandyTag)) dropCandy(*cargo);
    if (cargo->compareTag(names::kCoinTag)) sendCoins(*cargo);
    if (cargo->compareTag(names::kPowerUpTag)) catchPowerUp(*cargo);
}

void bowAndArrow::dropCandy(GameObject& cargo) {
    cargo.setTag(names::kDroppedCandyTag);
    cargo_drop::bringForward(cargo);
    // Under poppedBubbles the candy no longer hangs on the bubble, and clearField finds it there
    // if it is still falling when a new round starts.
    cargo.setParent(poppedBubbles.get());
    auto& box = cargo.addComponent<BoxCollider>();
    cargo.addComponent<Rigidbody>().setConstraints(cargo_drop::kCandyConstraints);
    cargo.addComponent<FastRotate>();
    // A falling candy would otherwise come to rest on the target's top for good.
    if (auto* targetBox = target ? target->getComponent<BoxCollider>() : nullptr)
        engine().physics().ignoreCollision(box, *targetBox);
    // Candies add to the same score as target hits, and they count at the pop, not when they land.
    score += cargo_drop::kScorePerCandy;
    refreshLabel(scoreText, score);
}

void bowAndArrow::sendCoins(GameObject& cargo) {
    cargo_drop::bringForward(cargo);
    cargo.setParent(Port_Coin.get());
    // A trigger, so that the package on its way to the counter never turns an arrow aside; it
    // is gone once it has reached the counter instead of piling up there.
    cargo.addComponent<BoxCollider>(BoxColliderDef{.isTrigger = true});
    cargo_drop::flyToCoinCounter(engine(), cargo);
    // The coins are paid at once; the flight to the counter is only for show.
    no_coins += cargo_drop::kCoinsPerPackage;
    refreshLabel(coinText, no_coins);
}

void bowAndArrow::catchPowerUp(GameObject& cargo) {
    // The order of the children under Port_PowerUp is the order of catching, which Stop_PowerUp
    // relies on to find the oldest.
    cargo.setParent(Port_PowerUp.get());
    cargo.addComponent<BoxCollider>(BoxColliderDef{.isTrigger = true});
    cargo.addComponent<Rigidbody>(
        RigidbodyDef{.useGravity = false, .constraints = cargo_drop::kPowerUpConstraints});
    log::info("classic power-up \"{}\" caught", cargo.name());
    const std::string& kind = cargo.name();
    // The bomb has no start_PowerUp pass: it neither roams nor weighs on the bubbles, so only its
    // stop is scheduled.
    if (kind == names::kBombCargo) {
        cargo.addComponent<FastRotate>();
        cargo_drop::startAnimation(cargo);
        const int level = PrefsManager::GetPowerUp_Key(names::kBombPowerUp);
        // A level that is not in the table keeps the cargo's own scale; level 3 gives 2.1.
        for (const BombSize& size : kBombSizes)
            if (size.level == level) cargo.transform().setLocalScale({size.scale, size.scale, 0});
        startRoutine(Stop_PowerUp(&cargo, kBombLife));
    } else if (kind == names::kSwordCargo) {
        spinTo180(engine(), cargo, 0.1f);
        startRoutine(start_PowerUp(&cargo));
        const auto level = static_cast<float>(PrefsManager::GetPowerUp_Key(names::kSwordPowerUp));
        startRoutine(Stop_PowerUp(&cargo, kSecondsPerLevel * level));
    } else if (kind == names::kBladeCargo) {
        startRoutine(start_PowerUp(&cargo));
        cargo.addComponent<FastRotate>();
        const auto level = static_cast<float>(PrefsManager::GetPowerUp_Key(names::kBladePowerUp));
        startRoutine(Stop_PowerUp(&cargo, kSecondsPerLevel * level));
    } else if (kind == names::kSlowDownCargo) {
        engine().tweens().start(cargo, {.kind = TweenKind::Move,
                                        .to = kSlowDownPlace,
                                        .axes = Axes::XY,
                                        .time = 0.1f,
                                        .ease = Ease::Spring});
        spinTo180(engine(), cargo, 1);
        setSlowDownMark(1);
        GameObject* mark = gameObject().scene().find("slowDown");
        // The mark is a scene object that outlives the power-up, so a second slow-down must not
        // add another Rotation to it.
        if (mark && !mark->getComponent<Rotation>()) mark->addComponent<Rotation>();
        startRoutine(start_PowerUp(&cargo));
        // The slow-down lasts a fixed 8 seconds; unlike sword and blade it does not read a stored
        // level.
        startRoutine(Stop_PowerUp(&cargo, kSlowDownLife));
    }
}

// Does one pass, waits, and starts itself again as a new routine. The chain ends when the item is
// gone, since neither name test then holds, or when clearField stops all routines.
Routine bowAndArrow::start_PowerUp(Ref<GameObject> dropitem) {
    if (is(dropitem, names::kSlowDownCargo)) {
        log::info("classic slow-down weighs the bubbles down");
        // Weighing again on each pass also catches the bubbles that have joined
        // Instantiate_Bubbles since the last one.
        weighBubbles(cargo_drop::kSlowBubbleMass, cargo_drop::kSlowBubbleDrag,
                     cargo_drop::kSlowBubbleAngularDrag);
        co_await waitSeconds(cargo_drop::kSlowDownPass);
        startRoutine(start_PowerUp(dropitem));
    } else if (is(dropitem, names::kSwordCargo) || is(dropitem, names::kBladeCargo)) {
        cargo_drop::roam(engine(), *dropitem);
        co_await waitSeconds(cargo_drop::kRoamPass);
        startRoutine(start_PowerUp(dropitem));
    }
}

// The delay belongs to dropitem, but the power-up removed is the oldest one there. With a level 3
// blade caught at 0 s and a level 1 sword at 1 s, the sword's stop at 3 s takes the blade, and the
// blade's stop at 6 s takes the sword.
Routine bowAndArrow::Stop_PowerUp(Ref<GameObject> dropitem, float delaytime) {
    co_await waitSeconds(delaytime);
    if (is(dropitem, names::kBombCargo)) cargo_drop::startAnimation(*dropitem);
    if (is(dropitem, names::kSlowDownCargo)) liftSlowDown();
    // Two stops in one frame take two power-ups: the first is only marked until the frame ends.
    for (int i = 0; Port_PowerUp && i < Port_PowerUp->childCount(); ++i) {
        GameObject& oldest = *Port_PowerUp->child(i);
        if (oldest.destroyed()) continue;
        gameObject().scene().destroy(oldest);
        // A slow-down taken before its own stop would find it gone and leave the bubbles
        // weighed down for good.
        if (oldest.name() == names::kSlowDownCargo) liftSlowDown();
        break;
    }
}

// clearField has to ask this before it empties Port_PowerUp, because the child there is what shows
// that the bubbles are weighed down.
bool bowAndArrow::slowDownAtWork() const {
    return Port_PowerUp && Port_PowerUp->findChild(names::kSlowDownCargo);
}

// These are fixed values, not ones saved before the slow-down, so a bubble template with other
// weights would not get its own back.
void bowAndArrow::liftSlowDown() {
    setSlowDownMark(0);
    weighBubbles(1, 0, 0.05f);
}

// Reaches only the bubbles under Instantiate_Bubbles; those the spawner still holds back keep
// their weight until a later pass finds them there.
void bowAndArrow::weighBubbles(float mass, float drag, float angularDrag) {
    if (!Instantiate_Bubbles) return;
    for (int i = 0; i < Instantiate_Bubbles->childCount(); ++i) {
        auto* body = Instantiate_Bubbles->child(i)->getComponent<Rigidbody>();
        if (!body) continue;
        body->setMass(mass);
        body->setDrag(drag);
        body->setAngularDrag(angularDrag);
    }
}

// The mark is shown and hidden by its alpha alone, 1 or 0, and its object stays active.
void bowAndArrow::setSlowDownMark(float alpha) {
    GameObject* mark = gameObject().scene().find("slowDown");
    auto* image = mark ? mark->getComponent<UiImage>() : nullptr;
    if (!image) {
        log::warn("there is no \"slowDown\" image to light");
        return;
    }
    image->setColor({1, 1, 1, alpha});
}

}  // namespace qp
