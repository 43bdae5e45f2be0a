/*
 * Tests the state that sessions share through statics: the store PrefsManager writes to, leftover
 * input and game values, materials and sprite sizes. Starting a session binds its store and resets
 * the statics; ending it unbinds the store only if no newer session has bound its own. The tests
 * set statics directly or overlap sessions, then read the result through the static interface or
 * the session's engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_session.hpp"
#include "app/process_state.hpp"
#include "effects/slide_effect.hpp"
#include "input/utility.hpp"
#include "platform/game_object.hpp"
#include "platform/material.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/sprite_renderer.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

// A folder for each session keeps the stores apart, so a value shows which session received it.
app::SessionConfig configIn(const test::TempDir& dir) {
    return {.assets = QP_TEST_ASSETS, .dataDir = dir.path(), .seed = 1};
}

// Progress written while two sessions overlap goes to the one still running.
TEST(GameSessionStateTest, ASessionEndingLeavesTheStoreOfANewerSessionBound) {
    const test::TempDir firstDir, secondDir;
    // Held by pointer so that it can end before the second one, against the order of their scopes.
    auto first = std::make_unique<app::GameSession>(configIn(firstDir));
    app::GameSession second(configIn(secondDir));
    first.reset();
    // The call names no session, so it reaches whichever store is bound at this moment.
    PrefsManager::SetStars("Candy_GameMode", 0, 3);
    const std::string stars =
        PrefsManager::levelKey("Candy_GameMode", 0, PrefsManager::Star_Unit_Key);
    // Read from the second session's own settings and not through PrefsManager, which proves where
    // the stars went.
    EXPECT_FLOAT_EQ(second.engine().settings().getFloat(stars), 3);
}

TEST(GameSessionStateTest, TheLastSessionEndingUnbindsItsStore) {
    const test::TempDir dir;
    { app::GameSession session(configIn(dir)); }
    // The session has ended with its block, so no store is bound: the 7 is dropped and the read
    // gives 0.
    PrefsManager::SetTotalCount(7, PrefsManager::TotalCoinCount_Key);
    EXPECT_FLOAT_EQ(PrefsManager::GetTotalCount(PrefsManager::TotalCoinCount_Key), 0);
}

// What one session left in the statics is gone when the next one starts.
TEST(GameSessionStateTest, ASessionStartsFromStaticsAsTheAppStartsWithThem) {
    // Each value set here differs from the one expected below, so the checks pass only if the new
    // session resets it.
    UI_ManagerFields::score = 40;
    Utility::status = true;
    Utility::touchPhase = TouchPhase::Ended;
    Utility::previousFingerPosition = {3, 4};
    SlideEffect::isSlideEffectDone = false;
    // The changed material has to be dropped as a whole, not just recoloured: load must give null
    // for its name afterwards.
    Materials::get("Materials/left behind")->color = {1, 0, 0, 1};

    const test::TempDir dir;
    const app::GameSession session(configIn(dir));
    EXPECT_EQ(UI_ManagerFields::score, 0);
    EXPECT_FALSE(Utility::status);
    EXPECT_EQ(Utility::touchPhase, TouchPhase::Began);
    EXPECT_EQ(Utility::previousFingerPosition, Vec2{});
    EXPECT_TRUE(SlideEffect::isSlideEffectDone);
    EXPECT_EQ(Materials::load("Materials/left behind"), nullptr);
}

// A second call replaces the file. The stream is a temporary that closes at the end of its
// statement, so the text is on disk before a sprite reads it.
void writeSquareSprite(const fs::path& assets, int pixels) {
    fs::create_directories(assets / "sprites");
    std::ofstream(assets / "sprites" / "square.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << pixels << "\" height=\""
        << pixels << "\"></svg>";
}

// A sprite's size is read from its file once; a new session reads the files afresh.
TEST(GameSessionStateTest, SpriteSizesReadBeforeTheResetAreReadAgain) {
    const test::TempDir assets;
    writeSquareSprite(assets.path(), 100);
    Engine engine({.assets = assets.path(), .storeFile = {}, .seed = 1});
    auto& sprite = engine.scene().create("square").addComponent<SpriteRenderer>();
    sprite.setSprite("square");
    // A hundred pixels make one unit, so the 200 pixels written next make two.
    EXPECT_EQ(sprite.size(), (Vec2{1, 1}));
    writeSquareSprite(assets.path(), 200);
    // The file has already changed, but the size remembered from the first read still answers.
    EXPECT_EQ(sprite.size(), (Vec2{1, 1}));
    app::resetProcessState();
    // The sprite is not set again, so its size has to come from the shared record that the reset
    // cleared and not from a copy of its own.
    EXPECT_EQ(sprite.size(), (Vec2{2, 2}));
}

}  // namespace
}  // namespace qp
