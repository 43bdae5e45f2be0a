/*
 * Feeds a round with bubbles, each carrying a candy, a coin package or a power-up.
 * BubbleSetting_Initializer loads the figures for the mode and starts one chain,
 * bubbles_Instantiate, which calls makeBubble at a steady pace. Each new bubble waits in young_
 * with its own BubbleBoxStatus routine, which after a short delay enables its collider and moves
 * it among the live bubbles. chooseCargo weighs the thresholds loaded for the mode against the
 * shared round clock. startRound resets the candy order and the last position, which a restart of
 * the chain leaves alone.
 */
#include "bubbles/bubble_spawner.hpp"

#include <array>

#include "platform/box_collider.hpp"
#include "platform/constant_force.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"

namespace qp {

namespace {

// Per candy level: the speed unit, before it is turned into the rising force, and the power-up
// unit.
constexpr std::array<float, BubbleSpawner::kLevels> kLevelSpeedUnits = {
    1.0f,  1.25f, 1.5f,  1.75f, 2.0f, 2.25f, 1.25f, 1.5f,  1.75f, 2.0f,
    2.25f, 2.5f,  1.5f,  1.75f, 2.0f, 2.25f, 2.5f,  2.75f, 1.75f, 2.0f,
    2.25f, 2.5f,  2.75f, 3.0f,  2.0f, 2.25f, 2.5f,  2.75f, 3.0f,  3.25f};
constexpr std::array<float, BubbleSpawner::kLevels> kLevelPowerUpUnits = {
    100, 100, 100, 100, 50,  50,  100, 100, 100, 45,  45,  45,  100, 100, 100,
    40,  40,  40,  100, 100, 100, 30,  30,  30,  100, 100, 100, 25,  25,  25};
// The slowest and fastest speed units of the table, mapped onto the force range.
constexpr float kSlowestUnit = 1.0f;
// 3.25 - 1.0, the distance between the ends of the speed table; it has to follow the table if
// those change.
constexpr float kUnitSpan = 2.25f;
constexpr float kCandyModeSpawnWait = 1;
constexpr float kUnitsPerFraction = 100;

constexpr int kPowerUpKinds = 3;

bool exists(const GameObject* object) {
    return object && !object->destroyed();
}

}  // namespace

void BubbleSpawner::BubbleSetting_Initializer() {
    Instantiate_Bubbles = gameObject().scene().find(names::kBubbleParent);
    bubblesMade = 0;
    bubbleinstantiate_check = true;
    // Only the old chain ends here; the BubbleBoxStatus routines of bubbles already made go on and
    // bring them among the live ones.
    stopRoutine(chain_);
    startBubblesForMode(UI_ManagerFields::mode_name, UI_ManagerFields::mode_timer);
}

void BubbleSpawner::startRound() {
    ListCandy_Indexer = 0;
    ListCandy_Splitter = false;
    oldBubblePosition_x = 0;
}

void BubbleSpawner::StopSpawning() {
    bubbleinstantiate_check = false;
    // This also ends the BubbleBoxStatus routines that would have moved the young bubbles on, so
    // those bubbles must be destroyed here.
    stopAllRoutines();
    for (const Ref<GameObject>& young : young_)
        if (young) gameObject().scene().destroy(*young);
    young_.clear();
}

// A mode that matches neither name loads nothing, and the chain runs on the figures already in the
// fields.
void BubbleSpawner::startBubblesForMode(const std::optional<std::string>& game_mode,
                                        const std::optional<std::string>& mode_timer) {
    if (game_mode == names::kCandyMode) {
        loadCandyLevel(*game_mode);
    } else if (game_mode == names::kTimeMode) {
        loadTimeChallenge(mode_timer.value_or(""));
    }
    log::info(
        "bubbles for {} {}: force {}, wait {} s, power-up unit {}, coin unit {}, round {} s, "
        "challenge stage {}, target {}",
        game_mode.value_or("(no mode)"), mode_timer.value_or(""), bubbleSpeed_unit,
        bubbleSpawning_unit, powerUp_unit, coins_unit, time_unit, challengeState_unit, target_unit);
    // The chain gets its own copy of the force but reads bubbleSpawning_unit from the field at
    // each link.
    chain_ = startRoutine(bubbles_Instantiate(bubble, bubbleSpeed_unit));
}

void BubbleSpawner::loadCandyLevel(const std::string& game_mode) {
    int level = UI_ManagerFields::mode_level;
    if (level < 0 || level >= kLevels) {
        log::warn("candy level index {} is outside 0..{}; the bubbles of the nearest level rise",
                  level, kLevels - 1);
        // Keeps the index inside the tables: 35 becomes 29 and -1 becomes 0.
        level = level < 0 ? 0 : kLevels - 1;
    }
    time_unit = PrefsManager::GetMode_LevelPlayed_Key(game_mode, UI_ManagerFields::mode_level,
                                                      PrefsManager::Time_Unit_Key);
    coins_unit = PrefsManager::GetMode_LevelPlayed_Key(game_mode, UI_ManagerFields::mode_level,
                                                       PrefsManager::Coins_Unit_Key);
    bubbleSpeed_unit = kLevelSpeedUnits[static_cast<std::size_t>(level)];
    powerUp_unit = kLevelPowerUpUnits[static_cast<std::size_t>(level)];
    bubbleSpawning_unit = kCandyModeSpawnWait;
    // Maps 1.0 to 3.25 linearly onto 0.4 to 7.0: a unit of 1.75 gives 0.75 / 2.25 * 6.6 + 0.4 =
    // 2.6.
    bubbleSpeed_unit =
        (bubbleSpeed_unit - kSlowestUnit) / kUnitSpan * (BUBBLE_SPEED_MAX - BUBBLE_SPEED_MIN) +
        BUBBLE_SPEED_MIN;
    coins_Percentage = coins_unit / kUnitsPerFraction;
    powerUp_Percentage = powerUp_unit / kUnitsPerFraction;
}

void BubbleSpawner::loadTimeChallenge(const std::string& mode_timer) {
    challengeState_unit =
        PrefsManager::Get_Unit_Key(mode_timer, PrefsManager::ChallengeState_Unit_Key);
    powerUp_unit = PrefsManager::Get_Unit_Key(mode_timer, PrefsManager::PowerUp_Unit_Key);
    coins_unit = PrefsManager::Get_Unit_Key(mode_timer, PrefsManager::Coins_Unit_Key);
    // Serves as the rising force just as it is stored, without the mapping that loadCandyLevel
    // does.
    bubbleSpeed_unit = PrefsManager::Get_Unit_Key(mode_timer, PrefsManager::SpawnSpeed_Unit_Key);
    target_unit = PrefsManager::Get_Unit_Key(mode_timer, PrefsManager::Target_Unit_Key);
    bubbleSpawning_unit = kTimeModeSpawnWait;
    coins_Percentage = coins_unit / kUnitsPerFraction;
    powerUp_Percentage = powerUp_unit / kUnitsPerFraction;
}

// A pause does not suspend the chain but ends it where the next link would begin, so a resume has
// to start a new one through BubbleSetting_Initializer. In candy mode the bubbles come 0.5 + 1 =
// 1.5 s apart.
Routine BubbleSpawner::bubbles_Instantiate(Ref<GameObject> bubbleTemplate, float spawnSpeed_unit) {
    while (!UI_ManagerFields::gamepause_status) {
        co_await waitSeconds(kWaitBeforeBubble);
        if (!bubbleTemplate) {
            log::warn("the bubble spawner has no bubble template; no bubbles rise");
            co_return;
        }
        if (GameObject* made = makeBubble(*bubbleTemplate, spawnSpeed_unit))
            startRoutine(BubbleBoxStatus(made));
        co_await waitSeconds(bubbleSpawning_unit);
        if (!bubbleinstantiate_check) co_return;
    }
}

GameObject* BubbleSpawner::makeBubble(GameObject& bubbleTemplate, float spawnSpeed) {
    ++bubblesMade;
    // Until it counts as live it waits in the round's world, so that it hides with the world.
    GameObject* world = Instantiate_Bubbles ? Instantiate_Bubbles->parent() : nullptr;
    GameObject& made = gameObject().scene().instantiate(bubbleTemplate, world);
    made.transform().setLocalEulerAngles({});
    if (made.childCount() == 0) {
        log::warn("the bubble template \"{}\" has no cargo child", bubbleTemplate.name());
    } else {
        GameObject& cargo = *made.child(0);
        Cargo chosen = chooseCargo();
        // TargetPopper relies on both values when the bubble pops: the tag picks the path, and the
        // name picks which power-up starts.
        cargo.setName(chosen.sprite);
        cargo.setTag(chosen.tag);
        if (auto* sprite = cargo.getComponent<SpriteRenderer>()) sprite->setSprite(chosen.sprite);
    }
    made.setActive(true);
    young_.emplace_back(made);
    // chooseX compares with the previous x, so the field may be overwritten only by its result.
    oldBubblePosition_x = chooseX();
    made.transform().setPosition({oldBubblePosition_x, kSpawnHeight, 0});
    if (auto* force = made.getComponent<ConstantForce>()) {
        force->setEnabled(true);
        force->setForce({0, spawnSpeed, 0});
    }
    return &made;
}

Routine BubbleSpawner::BubbleBoxStatus(Ref<GameObject> rt1) {
    co_await waitSeconds(kColliderDelay);
    if (!exists(rt1.get())) co_return;
    if (auto* box = rt1->getComponent<BoxCollider>()) box->setEnabled(true);
    rt1->setParent(Instantiate_Bubbles.get());
    std::erase_if(young_, [&](const Ref<GameObject>& b) { return !b || b.get() == rt1.get(); });
}

// Each threshold is due while it lies in a window that starts at the clock value r: up to r + 1
// for power-ups, up to r + 0.5 for coins. At r = 0.1 a coin threshold of 0.25 is due, since the
// window is 0.1 to 0.6. Power-ups are tested first and win when both are due. A hit sets the next
// threshold: calculated_time 60 with unit 50 gives 60 / 5000 = 0.012.
BubbleSpawner::Cargo BubbleSpawner::chooseCargo() {
    const float r = UI_ManagerFields::total_time;
    if (powerUp_Percentage >= r && powerUp_Percentage <= r + 1) {
        powerUp_Percentage = UI_ManagerFields::calculated_time / (powerUp_unit * kUnitsPerFraction);
        return {names::powerUpCargo(engine().random().rangeInt(1, kPowerUpKinds + 1)),
                names::kPowerUpTag};
    }
    const double coins = coins_Percentage;
    if (coins >= r && static_cast<double>(r) + 0.5 >= coins) {
        coins_Percentage = UI_ManagerFields::calculated_time / (coins_unit * kUnitsPerFraction);
        return {names::kCoinPackage, names::kCoinTag};
    }
    if (UI_ManagerFields::mode_name == names::kCandyMode)
        return {requiredOrRandomCandy(), names::kCandyTag};
    return {randomCandy(), names::kCandyTag};
}

// Alternates between the wanted list and a random candy: with A and B wanted the order is A,
// random, B, random, A. Bubbles with coins or power-ups do not advance it. The index is checked
// against the list's size because the list may have changed since the last call.
std::string BubbleSpawner::requiredOrRandomCandy() {
    const std::vector<std::string>& wanted = GameManager::Instance().CandyName;
    if (ListCandy_Splitter || wanted.empty()) {
        ListCandy_Splitter = false;
        return randomCandy();
    }
    const int count = static_cast<int>(wanted.size());
    if (ListCandy_Indexer < 0 || ListCandy_Indexer >= count) ListCandy_Indexer = 0;
    std::string candy = wanted[static_cast<std::size_t>(ListCandy_Indexer)];
    ListCandy_Splitter = true;
    if (++ListCandy_Indexer == count) ListCandy_Indexer = 0;
    return candy;
}

std::string BubbleSpawner::randomCandy() {
    return names::candy(engine().random().rangeInt(1, names::kCandyKinds + 1));
}

float BubbleSpawner::chooseX() {
    Random& random = engine().random();
    const bool roomRight = oldBubblePosition_x + bubble_Width < kSpanX;
    const bool roomLeft = oldBubblePosition_x - bubble_Width > 0;
    // Without this exit the loop below would never end. At a width of 1.48 it is not reached,
    // since it needs an x of at least 5.26 and at most 1.48 at once.
    if (!roomRight && !roomLeft) {
        log::warn(
            "bubbles {} apart leave no room beside the last one at x {}; this one goes anywhere",
            bubble_Width, oldBubblePosition_x);
        return random.range(0, kSpanX);
    }
    // Draws until x is more than one width from the last bubble: after x 3 it accepts below 1.52
    // or above 4.48. From the 0 set by startRound, only x above 1.48 passes.
    for (;;) {
        const float x = random.range(0, kSpanX);
        if (x > oldBubblePosition_x + bubble_Width || x < oldBubblePosition_x - bubble_Width)
            return x;
    }
}

}  // namespace qp
