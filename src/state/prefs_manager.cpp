/*
 * Turns questions about saved progress into reads and writes of concatenated keys in the one
 * settings store that bind() has set. The operations go through the small helpers at the top,
 * which fetch that store on every call, so without one they read zeros or empty text and drop
 * writes. Floats and power-up levels are brought into range as they are read, while writes keep
 * the value they are given, so an odd saved value stays in the store until something overwrites
 * it. Operations that build on earlier progress, such as a challenge's advance or the next level's
 * record, read it back through the same helpers.
 */
#include "state/prefs_manager.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "platform/log.hpp"
#include "platform/settings_store.hpp"
#include "state/game_names.hpp"
#include "state/shared_state.hpp"

namespace qp {

namespace {

// Borrowed and never deleted here: whoever binds a store has to keep it alive until another bind()
// replaces it.
SettingsStore* boundStore = nullptr;
bool unboundUseLogged = false;

// One line, not one per call: an unbound store would otherwise flood the log every frame.
SettingsStore* store() {
    if (!boundStore && !unboundUseLogged) {
        log::error(
            "saved progress used before a settings store was bound; nothing is read or "
            "saved");
        unboundUseLogged = true;
    }
    return boundStore;
}

// Saved numbers come from a file anyone can edit. Past 2^24 a float no longer holds every
// whole number, so a coin balance there stops changing when coins are spent; no play comes
// near it.
constexpr float kMaxSavedNumber = 16777216.0f;

// The defaults are the widest range, so Range{} still lets negative numbers through, down to
// -2^24.
struct Range {
    float low = -kMaxSavedNumber;
    float high = kMaxSavedNumber;
};
constexpr Range kCount{0.0f, kMaxSavedNumber};  // balances, stages, round lengths, units
constexpr Range kStars{0.0f, 3.0f};
constexpr Range kFlag{0.0f, 1.0f};
// The shop stops at 4; a little past it is the most a stored level can claim, so that a
// doctored store cannot ask for a billion swords.
constexpr int kMaxPowerUpLevel = 8;

// The transparent std::less<> lets contains() take a string_view without building a string for
// each lookup.
std::set<std::string, std::less<>> badValuesLogged;  // one line per key, not one per frame

// The key alone decides, so a second, different bad value under the same key stays silent until
// bind() clears the set.
void logBadValue(std::string_view key, const std::string& value, const std::string& used) {
    if (badValuesLogged.contains(key)) return;
    badValuesLogged.emplace(key);
    log::warn("saved value of '{}' is {}, which play cannot reach; using {}", key, value, used);
}

// A value that is not finite reads as 0; one outside its range as the nearest end of it.
float readFloat(std::string_view key, Range range = {}) {
    const float stored = store() ? store()->getFloat(key) : 0.0f;
    // Finiteness is tested before the clamp because std::clamp hands a NaN straight back, and an
    // infinity would otherwise become the top of the range. With kStars a saved 7 reads 3, -2
    // reads 0 and infinity reads 0.
    const float used = std::isfinite(stored) ? std::clamp(stored, range.low, range.high) : 0.0f;
    if (used != stored || std::isnan(stored)) {
        logBadValue(key, fmt::format("{}", stored), fmt::format("{}", used));
    }
    return used;
}
int readInt(std::string_view key) {
    return store() ? store()->getInt(key) : 0;
}
int readPowerUpLevel(std::string_view key) {
    const int stored = readInt(key);
    // A saved 12 reads as 8 and a saved -1 as 0; the corrected level is not written back here.
    const int used = std::clamp(stored, 0, kMaxPowerUpLevel);
    if (used != stored) logBadValue(key, std::to_string(stored), std::to_string(used));
    return used;
}
bool hasKey(std::string_view key) {
    return store() && store()->hasKey(key);
}
std::string readString(std::string_view key) {
    return store() ? store()->getString(key) : "";
}

void writeFloat(std::string_view key, float value) {
    if (store()) store()->setFloat(key, value);
}
void writeInt(std::string_view key, int value) {
    if (store()) store()->setInt(key, value);
}
void writeString(std::string_view key, std::string_view value) {
    if (store()) store()->setString(key, value);
}

// Picks the limits by unit name: stars 0 to 3, the cleared and played flags 0 to 1, and any other
// unit 0 to 2^24. A new unit that may go below zero needs a case of its own.
Range levelRange(std::string_view unit) {
    if (unit == PrefsManager::Star_Unit_Key) return kStars;
    if (unit == PrefsManager::LevelCount_Unit_Key || unit == PrefsManager::Played_Unit_Key)
        return kFlag;
    return kCount;
}

// The coin balance never reads below zero; totals under other names keep their sign.
Range totalRange(std::string_view name) {
    return name == PrefsManager::TotalCoinCount_Key ? kCount : Range{};
}

// No separator goes between the parts. The coin balance, whose name equals the prefix, is
// therefore saved under "TotalCoinCount_KeyTotalCoinCount_Key".
std::string joined(std::string_view prefix, std::string_view name) {
    return std::string(prefix).append(name);
}

// The target is the one first value that differs between the challenges; the others are the shared
// constants below.
struct ChallengeStart {
    std::string_view modeName;
    float target;
};
constexpr std::array<ChallengeStart, 3> kChallengeStarts{{
    {names::kChallenges[0], 5.0f},
    {names::kChallenges[1], 10.0f},
    {names::kChallenges[2], 15.0f},
}};
constexpr float kFirstPowerUpUnit = 50.0f;
constexpr float kFirstCoinsUnit = 25.0f;
constexpr float kFirstSpawnSpeed = 1.0f;
constexpr float kPowerUpUnitFactor = 0.95f;
constexpr float kCoinsPerPowerUpUnit = 0.5f;
constexpr float kSpawnSpeedStep = 0.25f;

constexpr float kFirstLevelTime = 20.0f;
constexpr float kLevelTimeStep = 10.0f;
constexpr float kFirstLevelPowerUpUnit = 1.0f;
constexpr float kLevelCoinsUnit = 33.0f;
constexpr float kFirstLevelSpawnSpeed = 1.0f;

// Moves a started challenge one stage on. From the first record, power-up unit 50 becomes 47.5,
// the coins unit 23.75 and the spawn speed 1.25. The score of the round just played becomes the
// next target and is added to the collected candies, so this has to run before
// UI_ManagerFields::score is cleared.
void advanceChallenge(std::string_view modeName, float stage) {
    const auto key = [&](std::string_view unit) {
        return PrefsManager::challengeKey(unit, modeName);
    };
    const float score = static_cast<float>(UI_ManagerFields::score);
    writeFloat(key(PrefsManager::ChallengeState_Unit_Key), stage + 1.0f);
    // Held in a local because the coins unit is derived from the reduced value, not from the one
    // saved before.
    const float powerUp =
        readFloat(key(PrefsManager::PowerUp_Unit_Key), kCount) * kPowerUpUnitFactor;
    writeFloat(key(PrefsManager::PowerUp_Unit_Key), powerUp);
    writeFloat(key(PrefsManager::Coins_Unit_Key), powerUp * kCoinsPerPowerUpUnit);
    writeFloat(key(PrefsManager::SpawnSpeed_Unit_Key),
               readFloat(key(PrefsManager::SpawnSpeed_Unit_Key), kCount) + kSpawnSpeedStep);
    writeFloat(key(PrefsManager::Target_Unit_Key), score);
    writeFloat(key(PrefsManager::CollectedCandies_Unit_Key),
               readFloat(key(PrefsManager::CollectedCandies_Unit_Key), kCount) + score);
}

// Leaves the collected candies alone, so their sum starts from whatever is saved, or from 0 when
// nothing is.
void startChallenge(const ChallengeStart& start) {
    const auto key = [&](std::string_view unit) {
        return PrefsManager::challengeKey(unit, start.modeName);
    };
    writeFloat(key(PrefsManager::ChallengeState_Unit_Key), 1.0f);
    writeFloat(key(PrefsManager::PowerUp_Unit_Key), kFirstPowerUpUnit);
    writeFloat(key(PrefsManager::Coins_Unit_Key), kFirstCoinsUnit);
    writeFloat(key(PrefsManager::SpawnSpeed_Unit_Key), kFirstSpawnSpeed);
    writeFloat(key(PrefsManager::Target_Unit_Key), start.target);
}

}  // namespace

void PrefsManager::bind(SettingsStore* store) {
    // The two log guards are reset along with the pointer, so problems with the new store are
    // reported even if the same ones were already logged for the old one.
    boundStore = store;
    unboundUseLogged = false;
    badValuesLogged.clear();
}

PrefsManager::StoreBinding::StoreBinding(SettingsStore& store) : store_(&store) {
    bind(store_);
}

PrefsManager::StoreBinding::~StoreBinding() {
    // Unbinding leaves no store at all rather than the one bound before this object, so reads
    // after it give zeros until the next bind().
    if (boundStore == store_) bind(nullptr);
}

// The unit comes first in the key, as in "Target_Unit_KeyForTime30". Both arguments are string
// views, so swapping them still compiles and addresses a different record.
std::string PrefsManager::challengeKey(std::string_view unitName, std::string_view modeName) {
    return joined(unitName, modeName);
}

// The key order is prefix, unit, mode, level, which is not the order of the arguments. The stars
// of level 0 sit under "Mode_LevelPlayed_Unit_KeyStar_Unit_Key" followed by the mode name and "0".
std::string PrefsManager::levelKey(std::string_view modeName, int level_no,
                                   std::string_view unitName) {
    return std::string(Mode_LevelPlayed_Unit_Key)
        .append(unitName)
        .append(modeName)
        .append(std::to_string(level_no));
}

// Stage 0 stands for a challenge not started yet. A negative or non-finite saved stage also reads
// 0 here, so it gets the first values again. A mode name missing from kChallengeStarts writes
// nothing while its stage is 0.
void PrefsManager::Set_Unit_Key(std::string_view modeName) {
    const float stage = readFloat(challengeKey(ChallengeState_Unit_Key, modeName), kCount);
    if (stage != 0.0f) {
        advanceChallenge(modeName, stage);
        return;
    }
    for (const ChallengeStart& start : kChallengeStarts)
        if (start.modeName == modeName) startChallenge(start);
}

float PrefsManager::Get_Unit_Key(std::string_view modeName, std::string_view unit_name) {
    // Limited to zero and above, unlike GetChallengeRecord: a target saved as -5 reads 0 here and
    // -5 there.
    return readFloat(challengeKey(unit_name, modeName), kCount);
}

float PrefsManager::GetChallengeRecord(std::string_view modeName, std::string_view unit_name) {
    return readFloat(challengeKey(unit_name, modeName));
}

// Each level adds 10 to the time and 0.25 to the spawn speed of the one before: level 0 gets 20
// and 1.0, level 1 gets 30 and 1.25, level 2 gets 40 and 1.5. The power-up unit is copied along
// and the coins unit is fixed. Stars and the cleared flag are not touched, so writing a record
// again keeps them.
void PrefsManager::SetMode_LevelPlayed_Key(std::string_view modeName, int level_no) {
    float time = kFirstLevelTime;
    float powerUp = kFirstLevelPowerUpUnit;
    float speed = kFirstLevelSpawnSpeed;
    if (level_no > 0) {
        // Built on the previous level's record, which exists because that level unlocked this
        // one; an absent record reads 0 and gives smaller values.
        const int previous = level_no - 1;
        time = GetMode_LevelPlayed_Key(modeName, previous, Time_Unit_Key) + kLevelTimeStep;
        powerUp = GetMode_LevelPlayed_Key(modeName, previous, PowerUp_Unit_Key);
        speed = GetMode_LevelPlayed_Key(modeName, previous, SpawnSpeed_Unit_Key) + kSpawnSpeedStep;
    }
    writeFloat(levelKey(modeName, level_no, Played_Unit_Key), 1.0f);
    writeFloat(levelKey(modeName, level_no, Time_Unit_Key), time);
    writeFloat(levelKey(modeName, level_no, PowerUp_Unit_Key), powerUp);
    writeFloat(levelKey(modeName, level_no, Coins_Unit_Key), kLevelCoinsUnit);
    writeFloat(levelKey(modeName, level_no, SpawnSpeed_Unit_Key), speed);
}

float PrefsManager::GetMode_LevelPlayed_Key(std::string_view modeName, int level_no,
                                            std::string_view ModeLevel_unitname_value) {
    return readFloat(levelKey(modeName, level_no, ModeLevel_unitname_value),
                     levelRange(ModeLevel_unitname_value));
}

void PrefsManager::SetStars(std::string_view modeName, int level_no, int no_OfStars) {
    // The latest result, not the best: a worse round lowers the stars shown.
    writeFloat(levelKey(modeName, level_no, Star_Unit_Key), static_cast<float>(no_OfStars));
    // Both values are read back from the store, so the star count is judged after clamping. The
    // cleared flag is raised by the first result above zero and never lowered here, so a later
    // round with no stars leaves the level cleared.
    const float stars = GetMode_LevelPlayed_Key(modeName, level_no, Star_Unit_Key);
    const float cleared = GetMode_LevelPlayed_Key(modeName, level_no, LevelCount_Unit_Key);
    if (stars > 0.0f && cleared == 0.0f)
        writeFloat(levelKey(modeName, level_no, LevelCount_Unit_Key), 1.0f);
}

// Adds to the total rather than replacing it; a negative amount spends, so 300 and -250 leave 50.
// Nothing here refuses an overdraft, so a caller that spends has to compare with the balance
// first, as ArcheryShop::buy does.
void PrefsManager::SetTotalCount(float Total, std::string_view Total_name) {
    const std::string key = joined(TotalCoinCount_Key, Total_name);
    writeFloat(key, readFloat(key, totalRange(Total_name)) + Total);
}

float PrefsManager::GetTotalCount(std::string_view Total_name) {
    return readFloat(joined(TotalCoinCount_Key, Total_name), totalRange(Total_name));
}

void PrefsManager::SetPowerUp_Key(std::string_view itemName) {
    const std::string key = joined(PowerUp_Key, itemName);
    // Raises the clamped level: at 8 this writes 9, which reads as 8 again.
    writeInt(key, readPowerUpLevel(key) + 1);
}

int PrefsManager::GetPowerUp_Key(std::string_view itemName) {
    return readPowerUpLevel(joined(PowerUp_Key, itemName));
}

void PrefsManager::SetPurchasedItemStatus(std::string_view itemName) {
    writeInt(joined(Purchased_Key, itemName), 1);
}

int PrefsManager::GetPurchasedItemStatus(std::string_view itemName) {
    return readInt(joined(Purchased_Key, itemName));
}

void PrefsManager::SetLastSelectedItem_Key(std::string_view itemName, std::string_view itemType) {
    // The key is built from the type alone, so each list remembers one item and a new choice
    // replaces the old one.
    writeString(joined(LastSelectedItem_Key, itemType), itemName);
}

std::string PrefsManager::GetLastSelectedItem_Key(std::string_view itemType) {
    return readString(joined(LastSelectedItem_Key, itemType));
}

void PrefsManager::SeedClassicHighScore() {
    // Asks for the key itself because a read of 0 cannot tell a saved 0 from a score never
    // written.
    if (!hasKey(ClassicHighScore_Key)) writeInt(ClassicHighScore_Key, 0);
}

int PrefsManager::GetClassicHighScore() {
    return readInt(ClassicHighScore_Key);
}

void PrefsManager::SetClassicHighScore(int score) {
    // Makes no comparison, so a lower score replaces a higher one.
    writeInt(ClassicHighScore_Key, score);
}

bool PrefsManager::FirstShotHintSeen() {
    return readInt(FirstShotHintSeen_Key) == 1;
}

void PrefsManager::SetFirstShotHintSeen() {
    writeInt(FirstShotHintSeen_Key, 1);
}

void PrefsManager::SeedChallengeStateCounters() {
    // After the first run this counter is no longer 0, which turns later calls into no-ops. Saved
    // counters 0, 4, 0 become 1, 5, 1.
    if (readInt(ChallengeStateCounter_Keys[0]) != 0) return;
    for (std::string_view key : ChallengeStateCounter_Keys) writeInt(key, readInt(key) + 1);
}

}  // namespace qp
