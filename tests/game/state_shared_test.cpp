/*
 * Checks the state that outlives a single scene: the GameManager singleton and the static gameplay
 * fields, the three challenge counters in the settings store, and the background music object. The
 * first two tests need no engine and work on the statics through resetSharedState. The others load
 * scenes into the fixture's engine and step one frame so that the new components run before the
 * result is checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/settings_store.hpp"
#include "state/bg_sound_controller.hpp"
#include "state/challenge_state_seeder.hpp"
#include "state/game_manager.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

TEST(StateGameManagerTest, OneInstanceWithEmptyCandyListsAtFirst) {
    resetSharedState();
    GameManager& first = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &first);
    EXPECT_TRUE(first.CandyName.empty());
    EXPECT_TRUE(first.CandyCount.empty());
    EXPECT_FALSE(first.Allsound);
    EXPECT_EQ(first.s_DialogObjectName, "");
}

TEST(StateSharedStateTest, ResetBringsBackTheValuesOfAppStart) {
    // Each field gets a value other than its starting one, so a field that the reset misses shows
    // up below.
    UI_ManagerFields::score = 45;
    UI_ManagerFields::mode_name = "Candy_GameMode";
    UI_ManagerFields::total_time = 0.25f;
    ArrowControllerFields::arrows = 3;
    ArrowControllerFields::arrowShot = true;
    bowAndArrowFields::no_coins = 9;
    BubbleSpawnerFields::bubbleinstantiate_check = true;
    GameManager& manager = GameManager::Instance();
    manager.CandyName = {"candy (1)"};
    manager.Allsound = true;

    resetSharedState();

    EXPECT_EQ(UI_ManagerFields::score, 0);
    EXPECT_EQ(UI_ManagerFields::mode_name, std::nullopt);
    EXPECT_EQ(UI_ManagerFields::total_time, 0.0f);
    // The arrow count starts at 20, so a reset that merely zeroed the fields would be wrong.
    EXPECT_EQ(ArrowControllerFields::arrows, 20);
    EXPECT_FALSE(ArrowControllerFields::arrowShot);
    EXPECT_EQ(bowAndArrowFields::no_coins, 0);
    EXPECT_FALSE(BubbleSpawnerFields::bubbleinstantiate_check);
    EXPECT_EQ(&GameManager::Instance(), &manager);  // references taken before stay good
    EXPECT_TRUE(manager.CandyName.empty());
    EXPECT_FALSE(manager.Allsound);
}

// The seeder writes through the saved-progress keeper, as the game binds it to its store.
class StateSceneManagerTest : public EngineTest {
  private:
    // As a member of the derived class it is destroyed before the members of EngineTest, so the
    // binding ends while the engine's store still exists.
    PrefsManager::StoreBinding binding_{engine_.settings()};
};

TEST_F(StateSceneManagerTest, FirstCounterAtZeroRaisesAllThree) {
    using Counters = std::array<std::optional<int>, 3>;
    struct Case {
        const char* name;
        Counters before;
        std::array<int, 3> after;
    };
    // Only the first counter decides. At 0 it makes all three go up by one, so {0, 5, 2} becomes
    // {1, 6, 3}; at 4 nothing changes, even though the other two are 0.
    const Case cases[] = {
        {"fresh store", {}, {1, 1, 1}},
        {"seeded before", {1, 1, 1}, {1, 1, 1}},
        {"only the first is 0", {0, 5, 2}, {1, 6, 3}},
        {"only the first is set", {4, std::nullopt, std::nullopt}, {4, 0, 0}},
    };
    const std::array<const char*, 3> keys{"challengeState1", "challengeState2", "challengeState3"};
    SettingsStore& store = engine_.settings();
    // The cases share one store, so each writes all three counters first, with 0 for an unset one,
    // to replace what the case before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < keys.size(); ++i)
            store.setInt(keys[i], c.before[i].value_or(0));
        scene().load(
            [](Scene& s) { s.create("sceneManager").addComponent<ChallengeStateSeeder>(); });
        frames(1);
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.getInt(keys[i]), c.after[i]);
    }
}

TEST_F(StateSceneManagerTest, SeedsOnlyOnceAcrossStarts) {
    for (int start = 0; start < 3; ++start) {
        scene().load(
            [](Scene& s) { s.create("sceneManager").addComponent<ChallengeStateSeeder>(); });
        frames(1);
    }
    // The first start leaves the first counter at 1, which stops the next two. Raising on every
    // start would give 3 here.
    EXPECT_EQ(engine_.settings().getInt("challengeState2"), 1);
}

class StateBgSoundTest : public EngineTest {
  protected:
    void TearDown() override {
        scene().load([](Scene&) {});
    }
    // The returned Ref turns false once its object is gone, so a test can ask about an object that
    // may have been destroyed.
    static Ref<GameObject> musicIn(Scene& s) {
        GameObject& music = s.create("BgSound");
        music.addComponent<BgSoundController>();
        return music;
    }
};

TEST_F(StateBgSoundTest, TheFirstKeeperSurvivesLoadsAndALaterOneRemovesItself) {
    EXPECT_EQ(BgSoundController::Instance(), nullptr);
    Ref<GameObject> first, second;
    scene().load([&](Scene& s) { first = musicIn(s); });
    frames(1);
    BgSoundController* keeper = BgSoundController::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(&keeper->gameObject(), first.get());

    // The first object lives through this load although its scene is replaced. The second finds a
    // keeper already in place and is gone after one frame, while Instance() still gives the first.
    scene().load([&](Scene& s) { second = musicIn(s); });
    frames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(BgSoundController::Instance(), keeper);
}

}  // namespace
}  // namespace qp
