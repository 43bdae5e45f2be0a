/*
 * Plays the classic bow-and-arrow mode inside a complete headless game session and checks what it
 * leaves behind. One fixture adds a driver and scripted input, which a frame stepper uses to let
 * the autoplayer run rounds; the other sends text scripts through the session fixture. Scores, the
 * current scene, the pause flag and the store canvas are then read straight from the engine and
 * the game's static fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/autoplay.hpp"
#include "app/classic_autoplay.hpp"
#include "classic/bow_and_arrow.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "scene/classic_scene.hpp"
#include "scene/main_scene.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// The whole game, reaching the classic scene through the main menu's "classicbtn".
class ClassicSessionTest : public test::SessionTest {
  protected:
    // The session has to be running before engine() is handed to the driver, and the input is
    // built on that driver.
    void SetUp() override {
        startSession();
        session_->start();
        driver_ = std::make_unique<HeadlessDriver>(engine());
        input_ = std::make_unique<ScriptedInput>(*driver_);
    }
    // Declared before input_, which refers to it, so it is destroyed after input_.
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<ScriptedInput> input_;
};

TEST_F(ClassicSessionTest, AutoplayPlaysWholeRoundsAndKeepsTheBest) {
    std::vector<nlohmann::json> rounds;
    app::FrameStepper frames(engine(), *input_);
    ASSERT_EQ(app::playClassicRounds(engine(), frames, 2,
                                     [&](const nlohmann::json& r) { rounds.push_back(r); }),
              "");
    ASSERT_EQ(rounds.size(), 2u);
    int best = 0;
    // Each round must report the best score so far, not its own: scores of 30 and then 20 would
    // both come with a high_score of 30.
    for (const auto& round : rounds) {
        EXPECT_GE(round["shots"].get<int>(), 21);
        best = std::max(best, round["score"].get<int>());
        EXPECT_EQ(round["high_score"].get<int>(), best);
    }
    EXPECT_GT(best, 0);
    EXPECT_EQ(engine().settings().getInt("Score"), best);
}

TEST_F(ClassicSessionTest, TheMainMenuControlLeadsBackAndTheMusicSurvivesBothLoads) {
    app::FrameStepper frames(engine(), *input_);
    // Zero rounds only brings the game into the classic scene, so the callback has nothing to
    // record.
    ASSERT_EQ(app::playClassicRounds(engine(), frames, 0, [](const nlohmann::json&) {}), "");
    Ref<GameObject> music(object("BgSound"));
    EXPECT_EQ(engine().sceneName(), scene::kClassicScene);
    const auto home = engine().ui().pressableButtons("mainmenubtn");
    // Stops the test here if the button is missing, since front() on an empty list is undefined.
    ASSERT_EQ(home.size(), 1u);
    engine().ui().click(*home.front());
    input_->stepFrames(2);
    EXPECT_EQ(engine().sceneName(), scene::kMainScene);
    EXPECT_TRUE(music);
    // The static instance must not outlast the scene it belonged to.
    EXPECT_FALSE(bowAndArrow::instance);
}

}  // namespace
}  // namespace qp

namespace qp {
namespace {

class ClassicStoreTest : public test::SessionTest {};

TEST_F(ClassicStoreTest, TheClassicMenuOpensTheStoreAndItsCloseButtonReturns) {
    // The balance is stored first, so it is in place when the store opens and shows it as the
    // whole number 300.
    play(
        "store-float TotalCoinCount_KeyTotalCoinCount_Key 300\n"
        "wait 1.5\npress classicbtn\nwait 0.2\npress storebtn\n");
    EXPECT_TRUE(object("CanvasArcheryStore").activeSelf());
    EXPECT_TRUE(bowAndArrowFields::gamepause_status);
    EXPECT_EQ(object("TotalScore_text").getComponent<UiText>()->text(), "300");
    then("press closestorebtn\n");
    EXPECT_FALSE(object("CanvasArcheryStore").activeSelf());
    EXPECT_FALSE(bowAndArrowFields::gamepause_status);
    EXPECT_TRUE(object("menuCanvas").activeSelf());
}

}  // namespace
}  // namespace qp
