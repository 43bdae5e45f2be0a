#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/resources.hpp"
#include "platform/settings_store.hpp"
#include "state/level_file.hpp"
#include "state/prefs_manager.hpp"

namespace qp {
namespace {

// The round display has four target slots.
constexpr int kTargetSlots = 4;

// How a candy round hands out candies. The spawner starts with the round and waits 0.5 s
// before each bubble and 1 s after it; at 60 frames a second each wait may end a frame late.
constexpr double kFirstBubbleSeconds = 0.5;
constexpr double kBubbleEverySeconds = 1.5 + 2.0 / 60.0;
// The round timer starts 0.1 s after the spawner and runs the level's length.
constexpr double kTimerDelaySeconds = 0.1;
// A bubble made later than this before the end is out of reach: it cannot be hit for 0.3 s and
// then still has to rise into the bow's range and meet an arrow.
constexpr double kReachSeconds = 2.0;
// In the playable part of a round one bubble carries the power-up and one the coin package.
constexpr int kNonCandyBubbles = 2;

// A good player pops three wanted bubbles out of four: arrows that pop several bubbles and the
// power-up make up for misses, and random candies that happen to be wanted are extra.
constexpr double kGoodPlayerShare = 0.75;
// A careless player pops one wanted bubble in three, and still earns a star early on.
constexpr int kCarelessShareDivisor = 3;
constexpr int kEarlyLevels = 10;

struct Level {
    int total = 0;
    int kinds = 0;
};

std::vector<Level> shippedLevels(std::string_view text) {
    std::vector<Level> levels;
    const std::vector<std::string> pieces = splitKeepingEmpty(text, '|');
    for (int i = 0; i < kLevelCount; ++i) {
        const std::vector<std::string> fields =
            splitKeepingEmpty(pieces[static_cast<std::size_t>(i)], ',');
        Level level;
        for (std::size_t f = 0; f + 1 < fields.size(); f += 2) {
            level.total += parseCount(fields[f]).value_or(0);
            ++level.kinds;
        }
        levels.push_back(level);
    }
    return levels;
}

// Wanted-candy bubbles made early enough to be popped in a round of `seconds`. Required and
// random candies alternate, and which one comes first carries over from the previous round,
// so only half of the candy bubbles, rounded down, are sure to be wanted.
int wantedBubbles(double seconds) {
    const double lastUseful = seconds + kTimerDelaySeconds - kReachSeconds - kFirstBubbleSeconds;
    const int bubbles = static_cast<int>(std::floor(lastUseful / kBubbleEverySeconds)) + 1;
    return (bubbles - kNonCandyBubbles) / 2;
}

class StateShippedLevelsTest : public ::testing::Test {
  protected:
    void SetUp() override { text_ = resources_.text(kLevelFileName); }

    // Round lengths as the level records give them when the levels are played in order.
    static std::vector<float> roundSeconds() {
        auto store = SettingsStore::openInMemory();
        PrefsManager::bind(store.get());
        std::vector<float> seconds;
        for (int k = 0; k < kLevelCount; ++k) {
            PrefsManager::SetMode_LevelPlayed_Key("Candy_GameMode", k);
            seconds.push_back(
                PrefsManager::GetMode_LevelPlayed_Key("Candy_GameMode", k, "Time_Unit_Key"));
        }
        PrefsManager::bind(nullptr);
        return seconds;
    }

    Resources resources_{QP_TEST_ASSETS};
    std::optional<std::string> text_;
};

TEST_F(StateShippedLevelsTest, TheShippedFileIsWellFormed) {
    ASSERT_TRUE(text_);
    EXPECT_THAT(validateLevelFile(*text_, resources_, kTargetSlots), ::testing::IsEmpty());
}

TEST_F(StateShippedLevelsTest, EveryLevelCanBeWonAndEarlyOnesForgiveCarelessPlay) {
    ASSERT_TRUE(text_);
    const std::vector<Level> levels = shippedLevels(*text_);
    const std::vector<float> seconds = roundSeconds();
    for (int k = 0; k < kLevelCount; ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const Level& level = levels[static_cast<std::size_t>(k)];
        const int wanted = wantedBubbles(seconds[static_cast<std::size_t>(k)]);
        EXPECT_LE(level.total, kGoodPlayerShare * wanted) << wanted << " wanted bubbles";
        if (k < kEarlyLevels) {
            const int oneStar = (level.total + 2) / 3;
            EXPECT_LE(oneStar, wanted / kCarelessShareDivisor) << wanted << " wanted bubbles";
        }
    }
}

TEST_F(StateShippedLevelsTest, LevelsGrowInCountAndNeverLoseCandyKinds) {
    ASSERT_TRUE(text_);
    const std::vector<Level> levels = shippedLevels(*text_);
    EXPECT_EQ(levels.front().kinds, 1);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_GT(levels[i].total, levels[i - 1].total);
        EXPECT_GE(levels[i].kinds, levels[i - 1].kinds);
    }
}

}  // namespace
}  // namespace qp
