/*
 * Checks which keys and values PrefsManager writes to the settings store and how it reads them
 * back. Each test starts with an empty in-memory store bound to PrefsManager, then either calls a
 * writer and inspects the store, or plants a value in the store and calls a reader. Challenge
 * progress also depends on the shared score, so the fixture resets the shared state around each
 * test. The later tests plant numbers that normal play cannot produce and expect them to be held
 * to a usable range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/settings_store.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using Entries = std::map<std::string, Value>;

// PrefsManager is used through static calls and works on whichever store was bound last, so a test
// that replaces store_ must bind the new one itself.
class StatePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetSharedState();
        PrefsManager::bind(store_.get());
    }
    void TearDown() override {
        // Unbinding comes before store_ is destroyed with the fixture, so PrefsManager is not left
        // pointing at a dead store.
        PrefsManager::bind(nullptr);
        resetSharedState();
    }

    // Everything in the store, with the kind each value was written as.
    Entries entries() const {
        // The variant keeps the kind as well as the value, so an int 1 does not equal a float 1.0
        // and a writer that changes kind fails the comparison.
        Entries out;
        for (const StoreEntry& e : store_->entries()) {
            switch (e.kind) {
                case ValueKind::Int:
                    out[e.key] = e.intValue;
                    break;
                case ValueKind::Float:
                    out[e.key] = e.floatValue;
                    break;
                case ValueKind::String:
                    out[e.key] = e.stringValue;
                    break;
            }
        }
        return out;
    }

    float level(int index, std::string_view unit) const {
        return PrefsManager::GetMode_LevelPlayed_Key("Candy_GameMode", index, unit);
    }

    std::unique_ptr<SettingsStore> store_ = SettingsStore::openInMemory();
};

TEST_F(StatePrefsTest, EachWriterWritesExactlyItsKeysWithTheirKinds) {
    struct Case {
        const char* name;
        std::function<void()> write;
        Entries expected;
    };
    const std::string lvl = "Mode_LevelPlayed_Unit_Key";
    // The whole store is compared, so a stray extra key fails too. Level keys join the prefix, the
    // unit, the mode and the index: "Mode_LevelPlayed_Unit_Key" + "Star_Unit_Key" +
    // "Candy_GameMode" + "4". Zero stars write the star key alone, without the cleared flag.
    const Case cases[] = {
        {"challenge start",
         [] { PrefsManager::Set_Unit_Key("ForTime30"); },
         {{"ChanllengeState_Unit_KeyForTime30", 1.0f},
          {"PowerUp_Unit_KeyForTime30", 50.0f},
          {"Coins_Unit_KeyForTime30", 25.0f},
          {"SpawnSpeed_Unit_KeyForTime30", 1.0f},
          {"Target_Unit_KeyForTime30", 5.0f}}},
        {"level record",
         [] { PrefsManager::SetMode_LevelPlayed_Key("Candy_GameMode", 0); },
         {{lvl + "Played_Unit_KeyCandy_GameMode0", 1.0f},
          {lvl + "Time_Unit_KeyCandy_GameMode0", 20.0f},
          {lvl + "PowerUp_Unit_KeyCandy_GameMode0", 1.0f},
          {lvl + "Coins_Unit_KeyCandy_GameMode0", 33.0f},
          {lvl + "SpawnSpeed_Unit_KeyCandy_GameMode0", 1.0f}}},
        {"stars of the fifth level",
         [] { PrefsManager::SetStars("Candy_GameMode", 4, 2); },
         {{lvl + "Star_Unit_KeyCandy_GameMode4", 2.0f},
          {lvl + "LevelCount_Unit_KeyCandy_GameMode4", 1.0f}}},
        {"negative level index keeps its sign",
         [] { PrefsManager::SetStars("Candy_GameMode", -1, 0); },
         {{lvl + "Star_Unit_KeyCandy_GameMode-1", 0.0f}}},
        {"coins spent",
         [] { PrefsManager::SetTotalCount(-250.0f, "TotalCoinCount_Key"); },
         {{"TotalCoinCount_KeyTotalCoinCount_Key", -250.0f}}},
        {"first-run marker",
         [] { PrefsManager::SetTotalCount(1.0f, "InitializeValues"); },
         {{"TotalCoinCount_KeyInitializeValues", 1.0f}}},
        {"power-up bought",
         [] { PrefsManager::SetPowerUp_Key("Bomb_PowerUp"); },
         {{"PowerUp_KeyBomb_PowerUp", 1}}},
        {"item owned",
         [] { PrefsManager::SetPurchasedItemStatus("store_bowbtn1"); },
         {{"Purachased_Keystore_bowbtn1", 1}}},
        {"item in use",
         [] { PrefsManager::SetLastSelectedItem_Key("store_arrowbtn2", "arrows"); },
         {{"LastSelectedItem_Keyarrows", std::string("store_arrowbtn2")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The assignment destroys the store that PrefsManager is bound to, so the new one must be
        // bound before the writer runs.
        store_ = SettingsStore::openInMemory();
        PrefsManager::bind(store_.get());
        c.write();
        EXPECT_EQ(entries(), c.expected);
    }
}

TEST_F(StatePrefsTest, EachReaderReadsItsKey) {
    // Values go straight into the store under their full keys, so a mistake shared by a writer and
    // its reader cannot hide.
    store_->setFloat("Target_Unit_KeyForTime90", 15.0f);
    store_->setFloat("Mode_LevelPlayed_Unit_KeyTime_Unit_KeyCandy_GameMode12", 140.0f);
    store_->setFloat("TotalCoinCount_KeyTotalCoinCount_Key", 42.0f);
    store_->setInt("PowerUp_KeySword_PowerUp", 3);
    store_->setInt("Purachased_Keystore_arrowbtn4", 1);
    store_->setString("LastSelectedItem_Keybows", "store_bowbtn3");

    EXPECT_EQ(PrefsManager::Get_Unit_Key("ForTime90", "Target_Unit_Key"), 15.0f);
    EXPECT_EQ(level(12, "Time_Unit_Key"), 140.0f);
    EXPECT_EQ(PrefsManager::GetTotalCount("TotalCoinCount_Key"), 42.0f);
    EXPECT_EQ(PrefsManager::GetPowerUp_Key("Sword_PowerUp"), 3);
    EXPECT_EQ(PrefsManager::GetPurchasedItemStatus("store_arrowbtn4"), 1);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key("bows"), "store_bowbtn3");
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key("arrows"), "");
}

TEST_F(StatePrefsTest, ReadAddWriteCountersAccumulate) {
    for (int i = 0; i < 6; ++i) PrefsManager::SetPowerUp_Key("Blade_PowerUp");
    EXPECT_EQ(PrefsManager::GetPowerUp_Key("Blade_PowerUp"), 6);  // the store stops at 4, not this

    // SetTotalCount adds its signed amount to the balance instead of replacing it: 300 - 250 = 50.
    PrefsManager::SetTotalCount(300.0f, "TotalCoinCount_Key");
    PrefsManager::SetTotalCount(-250.0f, "TotalCoinCount_Key");
    EXPECT_EQ(PrefsManager::GetTotalCount("TotalCoinCount_Key"), 50.0f);
}

TEST_F(StatePrefsTest, ChallengeStartsThenAdvancesWithEachWinningScore) {
    struct Step {
        int score;
        float stage, powerUp, coins, speed, target, collected;
    };
    // After the first start, each call raises the stage by 1 and the speed by 0.25, and takes 5
    // percent off the power-up unit: 50 * 0.95 = 47.5, then 47.5 * 0.95 = 45.125. The coin unit is
    // half of that, 23.75 and then 22.5625. The target becomes the score, and the collected
    // candies add up: 37 + 40 = 77.
    const Step steps[] = {
        {0, 1, 50, 25, 1, 10, 0},  // first start
        {37, 2, 47.5f, 23.75f, 1.25f, 37, 37},
        {40, 3, 45.125f, 22.5625f, 1.5f, 40, 77},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.score);
        // Set_Unit_Key takes the score from the shared state and not as an argument, so it must be
        // set before the call.
        UI_ManagerFields::score = s.score;
        PrefsManager::Set_Unit_Key("ForTime60");
        const auto unit = [](std::string_view u) {
            return PrefsManager::Get_Unit_Key("ForTime60", u);
        };
        EXPECT_FLOAT_EQ(unit("ChanllengeState_Unit_Key"), s.stage);
        EXPECT_FLOAT_EQ(unit("PowerUp_Unit_Key"), s.powerUp);
        EXPECT_FLOAT_EQ(unit("Coins_Unit_Key"), s.coins);
        EXPECT_FLOAT_EQ(unit("SpawnSpeed_Unit_Key"), s.speed);
        EXPECT_FLOAT_EQ(unit("Target_Unit_Key"), s.target);
        EXPECT_FLOAT_EQ(unit("CollectedCandies_Unit_Key"), s.collected);
    }
}

TEST_F(StatePrefsTest, AdvancedCoinUnitIsHalfTheNewPowerUpUnitWhateverItWas) {
    // A stored stage above 0 makes the call advance the challenge instead of starting it. The
    // power-up unit goes from 20 to 19, and half of that is 9.5, so the stored 999 plays no part.
    store_->setFloat("ChanllengeState_Unit_KeyForTime30", 4.0f);
    store_->setFloat("PowerUp_Unit_KeyForTime30", 20.0f);
    store_->setFloat("Coins_Unit_KeyForTime30", 999.0f);
    PrefsManager::Set_Unit_Key("ForTime30");
    EXPECT_FLOAT_EQ(PrefsManager::Get_Unit_Key("ForTime30", "Coins_Unit_Key"), 9.5f);
}

TEST_F(StatePrefsTest, ChallengeNamesOtherThanTheThreeAreNeverSetUp) {
    // Names must match exactly: a different case or a trailing blank is enough to write nothing.
    for (const char* name : {"ForTime45", "fortime30", "ForTime30 ", "Candy_GameMode", ""}) {
        SCOPED_TRACE(name);
        PrefsManager::Set_Unit_Key(name);
        EXPECT_TRUE(store_->entries().empty());
    }
}

TEST_F(StatePrefsTest, LevelRecordBuildsOnThePreviousLevel) {
    struct Row {
        int index;
        float time, powerUp, speed;
    };
    // Index 0 has fixed values. A later index takes the time of the index before it plus 10, its
    // power-up unchanged and its speed plus 0.25, so index 1 gets 20 + 10 = 30 and 1 + 0.25 =
    // 1.25. Nothing is taken from the level's own old record, which is why choosing it again
    // changes nothing. With no record at index 2, index 3 gets 0 + 10, 0 and 0 + 0.25.
    const Row rows[] = {
        {0, 20, 1, 1},
        {1, 30, 1, 1.25f},
        {1, 30, 1, 1.25f},  // chosen again: the same values
        {3, 10, 0, 0.25f},  // index 2 never chosen, so it reads 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        PrefsManager::SetMode_LevelPlayed_Key("Candy_GameMode", r.index);
        EXPECT_FLOAT_EQ(level(r.index, "Played_Unit_Key"), 1);
        EXPECT_FLOAT_EQ(level(r.index, "Time_Unit_Key"), r.time);
        EXPECT_FLOAT_EQ(level(r.index, "PowerUp_Unit_Key"), r.powerUp);
        EXPECT_FLOAT_EQ(level(r.index, "Coins_Unit_Key"), 33);
        EXPECT_FLOAT_EQ(level(r.index, "SpawnSpeed_Unit_Key"), r.speed);
    }
}

TEST_F(StatePrefsTest, StarsShowTheLatestRoundAndTheClearedFlagStays) {
    PrefsManager::SetStars("Candy_GameMode", 5, 3);
    PrefsManager::SetStars("Candy_GameMode", 5, 0);
    EXPECT_EQ(level(5, "Star_Unit_Key"), 0.0f);
    EXPECT_EQ(level(5, "LevelCount_Unit_Key"), 1.0f);

    PrefsManager::SetStars("Candy_GameMode", 6, 0);
    EXPECT_EQ(level(6, "LevelCount_Unit_Key"), 0.0f);
    // The 0 read above comes from a missing key, not from a stored 0.
    EXPECT_FALSE(store_->hasKey("Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode6"));
}

TEST_F(StatePrefsTest, WithNoStoreBoundReadsGiveDefaultsAndWritesAreDropped) {
    // The store itself stays alive, so the last check can show that no write reached it.
    PrefsManager::bind(nullptr);
    PrefsManager::SetTotalCount(10.0f, "TotalCoinCount_Key");
    PrefsManager::Set_Unit_Key("ForTime30");
    EXPECT_EQ(PrefsManager::GetTotalCount("TotalCoinCount_Key"), 0.0f);
    EXPECT_EQ(PrefsManager::GetLastSelectedItem_Key("bows"), "");
    EXPECT_TRUE(store_->entries().empty());
}

// [SECTION] Hostile saved numbers

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The value is planted under the raw store key and read back through PrefsManager. The key pointer
// is not owned, so its string must outlive the case.
struct HostileNumber {
    const char* key;
    float stored;
    std::function<float()> read;
    float expected;
};

float coins() {
    return PrefsManager::GetTotalCount("TotalCoinCount_Key");
}
// Index 2 matches the ending of kStars and kCleared; the two must change together.
float candyLevel(std::string_view unit) {
    return PrefsManager::GetMode_LevelPlayed_Key("Candy_GameMode", 2, unit);
}
// The challenge name matches the ending of kStage and kTarget.
float challenge(std::string_view unit) {
    return PrefsManager::Get_Unit_Key("ForTime60", unit);
}

// These are full store keys: the prefix PrefsManager adds, followed by the name the caller passes.
// For the coin total both parts are the same word.
const std::string kCoins = "TotalCoinCount_KeyTotalCoinCount_Key";
const std::string kStars = "Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode2";
const std::string kCleared = "Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode2";
const std::string kStage = "ChanllengeState_Unit_KeyForTime60";
const std::string kTarget = "Target_Unit_KeyForTime60";

TEST_F(StatePrefsTest, SavedNumbersPlayCannotReachAreReadAsSaneOnesWithOneLogLinePerKey) {
    // NaN and both infinities read as 0, while a finite value is moved to the nearest end of its
    // range. Coins stop at 16777216, which is 2^24, the point above which a float no longer holds
    // every whole number. Stars run from 0 to 3, and the cleared flag stops at 1.
    const HostileNumber cases[] = {
        {kCoins.c_str(), kNaN, coins, 0},  // what SQLite gives back for a NULL value
        {kCoins.c_str(), kInf, coins, 0},  // 1e308 read into a float
        {kCoins.c_str(), -kInf, coins, 0},
        {kCoins.c_str(), -1e9f, coins, 0},            // a balance below nothing
        {kCoins.c_str(), 1e30f, coins, 16777216.0f},  // spending would no longer change it
        {kCoins.c_str(), 250.0f, coins, 250.0f},
        {kStars.c_str(), kNaN, [] { return candyLevel("Star_Unit_Key"); }, 0},
        {kStars.c_str(), 7.0f, [] { return candyLevel("Star_Unit_Key"); }, 3},
        {kStars.c_str(), -1.0f, [] { return candyLevel("Star_Unit_Key"); }, 0},
        {kCleared.c_str(), 1e9f, [] { return candyLevel("LevelCount_Unit_Key"); }, 1},
        {kStage.c_str(), kNaN, [] { return challenge("ChanllengeState_Unit_Key"); }, 0},
        {kStage.c_str(), -5.0f, [] { return challenge("ChanllengeState_Unit_Key"); }, 0},
        {kTarget.c_str(), kInf, [] { return challenge("Target_Unit_Key"); }, 0},
    };
    for (const HostileNumber& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        PrefsManager::bind(store_.get());  // each case logs afresh
        test::LogCapture log;
        store_->setFloat(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // The second read must give the same value without adding a second warning for the key.
        EXPECT_EQ(c.read(), c.expected);
        // NaN equals nothing, not even itself, so a stored NaN counts as not sane and must be
        // logged.
        const bool sane = c.stored == c.expected;
        EXPECT_EQ(log.warningsNaming(c.key), sane ? 0u : 1u);
    }
}

TEST_F(StatePrefsTest, AStageThatIsNotANumberStartsTheChallengeAfresh) {
    // The stage reads as 0, the same as a challenge that was never started, so the call writes the
    // first-start values and not an advance from NaN.
    store_->setFloat(kStage, kNaN);
    PrefsManager::Set_Unit_Key("ForTime60");
    EXPECT_EQ(challenge("ChanllengeState_Unit_Key"), 1.0f);
    EXPECT_EQ(challenge("Target_Unit_Key"), 10.0f);
}

TEST_F(StatePrefsTest, PowerUpLevelsAreHeldToWhatTheShopCanReach) {
    const struct {
        std::int32_t stored;
        // Reads are held to 0 through 8.
        int expected;
    } cases[] = {{-3, 0}, {4, 4}, {INT32_MAX, 8}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        store_->setInt("PowerUp_KeySword_PowerUp", c.stored);
        EXPECT_EQ(PrefsManager::GetPowerUp_Key("Sword_PowerUp"), c.expected) << c.stored;
        PrefsManager::SetPowerUp_Key("Sword_PowerUp");  // no overflow past the largest int
        // The writer adds 1 to the held value, not to the stored one: INT32_MAX is read as 8 and
        // becomes 9. Reading the store directly shows that 9, which GetPowerUp_Key would report as
        // 8.
        EXPECT_EQ(store_->getInt("PowerUp_KeySword_PowerUp"), c.expected + 1) << c.stored;
    }
}

}  // namespace
}  // namespace qp
