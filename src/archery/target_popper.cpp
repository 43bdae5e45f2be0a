/*
 * Brings the cargo of a popped bubble to life. popBubble takes the bubble's first child and sends
 * it by tag down the candy, coin or power-up path; a power-up then goes by name to its own start
 * method. Timed work runs in two routines: start_PowerUp repeats an effect, and Stop_PowerUp winds
 * one up after a delay. Both the stops and the slow-down mark look among the children of
 * Port_PowerUp, so an item must be moved there before its routines start.
 */
#include "archery/target_popper.hpp"

#include <string>

#include "archery/cargo_drop.hpp"
#include "archery/target_hitter.hpp"
#include "effects/fast_rotate.hpp"
#include "effects/rotation.hpp"
#include "platform/animator.hpp"
#include "platform/box_collider.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/rigidbody.hpp"
#include "platform/scene.hpp"
#include "platform/tween_service.hpp"
#include "platform/ui_image.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace qp {

namespace {

constexpr Color kMarkShown{1, 1, 1, 1};
constexpr Color kMarkHidden{1, 1, 1, 0};

// Roaming power-ups jump about within this part of the play area.
constexpr float kWorkInterval = 1;

constexpr float kBubbleMass = 1;
constexpr float kBubbleDrag = 0;
constexpr float kBubbleAngularDrag = 0.05f;

// A destroyed object can still be reached through a pointer or a child list, so the flag is
// checked as well as null.
bool exists(const GameObject* object) {
    return object && !object->destroyed();
}

// The bomb grows with its level; levels 0 and 1 keep the size it had in the bubble.
float bombScale(int level) {
    // 0 tells startBomb to leave the scale alone, so a level above 4 also keeps the bubble size.
    switch (level) {
        case 2:
            return 1.8f;
        case 3:
            return 2.1f;
        case 4:
            return 2.3f;
        default:
            return 0;
    }
}

GameObject* firstLiveChild(GameObject* parent) {
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (exists(parent->child(i))) return parent->child(i);
    return nullptr;
}

}  // namespace

// Only an early try: a holder that is not found stays empty, and holder() looks again at its next
// use.
void TargetPopper::start() {
    holder(poppedBubbles, names::kPoppedBubbles);
    holder(Port_PowerUp, names::kPowerUpPort);
    holder(Port_Coin, names::kCoinPort);
    holder(Instantiate_Bubbles, names::kBubbleParent);
    holder(Sword_Copies, "Sword_Copies");
}

GameObject* TargetPopper::holder(Ref<GameObject>& ref, const char* name) {
    if (!ref) ref = gameObject().scene().find(name);
    return ref.get();
}

GameObject* TargetPopper::slowDownObject() {
    if (!slowDown_) slowDown_ = gameObject().scene().find("slowDown");
    return slowDown_.get();
}

void TargetPopper::popBubble(GameObject* popped) {
    if (!popped) return;
    GameObject& bubble = *popped;
    // The tag changes before the cargo check, so an empty bubble is marked as popped too.
    bubble.setTag(names::kPoppedBubbleTag);
    if (bubble.childCount() == 0) {
        log::warn("the popped bubble \"{}\" carries nothing", bubble.name());
        return;
    }
    GameObject& cargo = *bubble.child(0);
    cargo_drop::startAnimation(bubble);
    if (cargo.compareTag(names::kCandyTag)) {
        dropCandy(cargo);
    } else if (cargo.compareTag(names::kCoinTag)) {
        sendCoins(cargo);
    } else if (cargo.compareTag(names::kPowerUpTag)) {
        wakePowerUp(cargo);
    }
}

void TargetPopper::dropCandy(GameObject& cargo) {
    // CollisionScript_Drop destroys objects with this tag when they strike the ground; the score
    // below counts at the pop, without waiting for that.
    cargo.setTag(names::kDroppedCandyTag);
    cargo_drop::bringForward(cargo);
    cargo.setParent(holder(poppedBubbles, names::kPoppedBubbles));
    cargo.addComponent<BoxCollider>();
    cargo.addComponent<Rigidbody>(RigidbodyDef{.constraints = cargo_drop::kCandyConstraints});
    cargo.addComponent<FastRotate>();
    UI_ManagerFields::score += cargo_drop::kScorePerCandy;
}

// Pays in the same call that starts the flight, so the count does not depend on the package
// arriving.
void TargetPopper::sendCoins(GameObject& cargo) {
    cargo_drop::bringForward(cargo);
    cargo.setParent(holder(Port_Coin, names::kCoinPort));
    cargo.addComponent<BoxCollider>();
    cargo_drop::flyToCoinCounter(engine(), cargo);
    UI_ManagerFields::no_coins += cargo_drop::kCoinsPerPackage;
    PrefsManager::SetTotalCount(cargo_drop::kCoinsPerPackage, PrefsManager::TotalCoinCount_Key);
}

void TargetPopper::wakePowerUp(GameObject& cargo) {
    // The move comes first because Stop_PowerUp and refreshSlowDownMark look for power-ups only
    // under this parent.
    cargo.setParent(holder(Port_PowerUp, names::kPowerUpPort));
    cargo.addComponent<BoxCollider>(BoxColliderDef{.isTrigger = true});
    cargo.addComponent<Rigidbody>(
        RigidbodyDef{.useGravity = false, .constraints = cargo_drop::kPowerUpConstraints});
    cargo.addComponent<TargetHitter>();
    const std::string& name = cargo.name();
    if (name == names::kBombCargo) {
        startBomb(cargo);
    } else if (name == names::kSwordCargo) {
        copySwords(cargo);
    } else if (name == names::kBladeCargo) {
        startBlade(cargo);
    } else if (name == names::kSlowDownCargo) {
        startSlowDown(cargo);
    } else {
        log::warn("\"{}\" is no power-up this round knows; it only pops what it touches", name);
    }
}

void TargetPopper::startBomb(GameObject& bomb) {
    bomb.addComponent<FastRotate>();
    cargo_drop::startAnimation(bomb);
    // The level sets both the size and the lifetime in seconds: level 3 gives scale 2.1 and a stop
    // after 3 s.
    const int level = PrefsManager::GetPowerUp_Key(names::kBombPowerUp);
    if (const float scale = bombScale(level); scale > 0)
        bomb.transform().setLocalScale({scale, scale, 0});
    startRoutine(Stop_PowerUp(&bomb, static_cast<float>(level)));
}

// Makes one copy per sword level, none at level 0. At level 3 they stand at x 0.6, 2.4 and 4.2,
// all at y 3.6. Their parent is Sword_Copies, where Stop_PowerUp does not look, so they can stay
// until ClearRoundItems.
void TargetPopper::copySwords(GameObject& sword) {
    GameObject* parent = holder(Sword_Copies, "Sword_Copies");
    for (int i = 0; i < PrefsManager::GetPowerUp_Key(names::kSwordPowerUp); ++i) {
        GameObject& copy = gameObject().scene().instantiate(sword, parent);
        copy.transform().setPosition(kFirstSword +
                                     Vec3{kSwordSpacing * static_cast<float>(i), 0, 0});
        copy.transform().setLocalEulerAngles({0, 0, -90});
        copy.setName("Sword No." + std::to_string(i));
    }
}

// The blade gets 2 s per level: at level 2 its stop is due after 4 s, while start_PowerUp first
// moves it after 1 s.
void TargetPopper::startBlade(GameObject& blade) {
    startRoutine(start_PowerUp(&blade));
    blade.addComponent<FastRotate>();
    const int level = PrefsManager::GetPowerUp_Key(names::kBladePowerUp);
    startRoutine(Stop_PowerUp(&blade, static_cast<float>(2 * level)));
}

void TargetPopper::startSlowDown(GameObject& slowDown) {
    TweenService& tweens = engine().tweens();
    tweens.start(slowDown, {.kind = TweenKind::Move,
                            .to = kSlowDownPlace,
                            .axes = Axes::XY,
                            .time = 0.1f,
                            .ease = Ease::Spring});
    tweens.start(slowDown, {.kind = TweenKind::Rotate,
                            .to = {0, 0, 180},
                            .axes = Axes::Z,
                            .time = 1,
                            .ease = Ease::Linear,
                            .loop = LoopType::PingPong});
    GameObject* mark = slowDownObject();
    // The mark is shared by all slow-downs, so a later one must not add a second Rotation.
    if (mark && !mark->getComponent<Rotation>()) mark->addComponent<Rotation>();
    startRoutine(start_PowerUp(&slowDown));
    const int level = PrefsManager::GetPowerUp_Key(names::kSlowDownPowerUp);
    startRoutine(Stop_PowerUp(&slowDown, static_cast<float>(2 * level)));
    refreshSlowDownMark();
}

// Works in passes: a wait of kWorkInterval, the effect, then the effect's own pause. The item may
// be destroyed during a wait, so it is checked before each use, and its absence ends the loop. A
// name without a branch here ends it on the first pass.
Routine TargetPopper::start_PowerUp(Ref<GameObject> dropitem) {
    for (;;) {
        co_await waitSeconds(kWorkInterval);
        if (!exists(dropitem.get())) co_return;
        const std::string& name = dropitem->name();
        if (name == names::kSlowDownCargo) {
            // Set again on every pass, so that bubbles which joined the parent since the last one
            // slow down too.
            weighBubbles(cargo_drop::kSlowBubbleMass, cargo_drop::kSlowBubbleDrag,
                         cargo_drop::kSlowBubbleAngularDrag);
            co_await waitSeconds(cargo_drop::kSlowDownPass);
        } else if (name == names::kSwordCargo || name == names::kBladeCargo) {
            cargo_drop::roam(engine(), *dropitem);
            co_await waitSeconds(cargo_drop::kRoamPass);
        } else {
            co_return;
        }
    }
}

// dropitem decides which effect is wound up, but the object destroyed is the first live child of
// Port_PowerUp. With a blade ahead of a bomb in that list, the bomb's stop starts the bomb's
// animation and removes the blade.
Routine TargetPopper::Stop_PowerUp(Ref<GameObject> dropitem, float delaytime) {
    co_await waitSeconds(delaytime);
    if (exists(dropitem.get()) && dropitem->name() == names::kBombCargo)
        cargo_drop::startAnimation(*dropitem);
    if (exists(dropitem.get()) && dropitem->name() == names::kSlowDownCargo)
        weighBubbles(kBubbleMass, kBubbleDrag, kBubbleAngularDrag);
    // Two stops due in the same frame take two power-ups, not the same one twice.
    if (GameObject* oldest = firstLiveChild(holder(Port_PowerUp, names::kPowerUpPort)))
        gameObject().scene().destroy(*oldest);
    // Must follow the destroy, so that an item just removed no longer counts as live.
    refreshSlowDownMark();
}

// Reaches only bubbles under Instantiate_Bubbles; one that the spawner still holds as too young is
// passed over until a later call.
void TargetPopper::weighBubbles(float mass, float drag, float angularDrag) {
    GameObject* bubbles = holder(Instantiate_Bubbles, names::kBubbleParent);
    for (int i = 0; bubbles && i < bubbles->childCount(); ++i) {
        if (auto* body = bubbles->child(i)->getComponent<Rigidbody>()) {
            body->setMass(mass);
            body->setDrag(drag);
            body->setAngularDrag(angularDrag);
        }
    }
}

// The mark shows for as long as a slow-down is at work: while one is live among the
// power-ups, whichever stop has come and gone.
void TargetPopper::refreshSlowDownMark() {
    GameObject* mark = slowDownObject();
    auto* image = mark ? mark->getComponent<UiImage>() : nullptr;
    if (!image) return;
    bool working = false;
    GameObject* powerUps = holder(Port_PowerUp, names::kPowerUpPort);
    for (int i = 0; powerUps && i < powerUps->childCount(); ++i) {
        const GameObject* item = powerUps->child(i);
        working = working || (exists(item) && item->name() == names::kSlowDownCargo);
    }
    image->setColor(working ? kMarkShown : kMarkHidden);
}

void TargetPopper::ClearRoundItems() {
    // Routines end first: a stop left waiting could later destroy a power-up of the next round.
    stopAllRoutines();
    for (GameObject* parent :
         {holder(poppedBubbles, names::kPoppedBubbles), holder(Port_Coin, names::kCoinPort),
          holder(Port_PowerUp, names::kPowerUpPort), holder(Sword_Copies, "Sword_Copies")}) {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            gameObject().scene().destroy(*parent->child(i));
    }
    refreshSlowDownMark();
}

}  // namespace qp
