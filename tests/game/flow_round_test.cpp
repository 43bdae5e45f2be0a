/*
 * Plays rounds through scripted presses and waits, then checks timing, results, store visits and
 * the shared picture against static fields, scene objects, saved settings or a drawn frame. A
 * test's play call brings a session to a known state and each then call carries on from there, so
 * waits add up and the order of steps matters. Score and candy counts live in static fields, which
 * tests overwrite once the round is running. Calling Game_End directly after that gives a chosen
 * outcome without any shooting.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "archery/arrow_controller.hpp"
#include "archery/bow_string_power.hpp"
#include "archery/target_hitter.hpp"
#include "flow/ui_manager.hpp"
#include "input/store_links.hpp"
#include "platform/ads.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_image.hpp"
#include "state/game_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;

class FlowRoundTest : public SessionTest {
  protected:
    // Looked up again on each call, so it may be used only once a session is running.
    UI_Manager& flow() { return *object("gameManager").getComponent<UI_Manager>(); }
    float timeFill() { return flow().timebar->fillAmount(); }
    // Children 0 and 1 show for a candy round with stars, 2 for one without, 3 for a beaten
    // challenge and 4 for a missed one.
    bool endPanelChild(int i) { return object("Challenge_EndPanel").child(i)->activeSelf(); }
    int interstitials() { return engine().ads().interstitialRequests(); }
};

// The first step falls within 0.2 s of the start, so the bar is one step ahead of the whole
// seconds: 29/30 at 0.2 s and, after ten more steps, 19/30 at 10.2 s.
TEST_F(FlowRoundTest, TimerStepsOncePerSecondAndEndsTheRoundAfterItsLength) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 0.2\n");
    EXPECT_FLOAT_EQ(UI_ManagerFields::calculated_time, 1.0f / 30);
    EXPECT_NEAR(timeFill(), 29.0f / 30, 1e-5);
    then("wait 10\n");
    EXPECT_NEAR(timeFill(), 19.0f / 30, 1e-5);
    then("wait 18.5\n");
    // 28.7 s have passed here and the round still runs; two seconds later, at 30.7 s, it must be
    // over.
    EXPECT_FALSE(UI_ManagerFields::ending_status);
    then("wait 2\n");
    EXPECT_TRUE(UI_ManagerFields::ending_status);
    EXPECT_FLOAT_EQ(timeFill(), 0);
    EXPECT_TRUE(object("Challenge_EndPanel").activeSelf());
    EXPECT_EQ(interstitials(), 2) << "one at the mode press, one at the round end";
}

// Three steps have fallen by 2.2 s, leaving 27/30, and the resume takes a fourth. Three more
// seconds give 23/30; if the timer from before the pause were still running too, they would give
// 20/30.
TEST_F(FlowRoundTest, QuickPauseAndResumeLeaveOneTimer) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 2.2\n");
    EXPECT_NEAR(timeFill(), 27.0f / 30, 1e-5);
    then("press pausebtn\npress pauseresumebtn\n");
    EXPECT_FALSE(UI_ManagerFields::gamepause_status);
    EXPECT_NEAR(timeFill(), 26.0f / 30, 1e-5) << "a resume steps at once";
    then("wait 3\n");
    EXPECT_NEAR(timeFill(), 23.0f / 30, 1e-5) << "one step a second, not two";
}

TEST_F(FlowRoundTest, PauseStopsTheBarAndKeepsScoreAndCoins) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime60\nwait 1.5\n");
    UI_ManagerFields::score = 15;
    UI_ManagerFields::no_coins = 6;
    then("press pausebtn\nwait 1\n");
    // Read one second into the pause, then compared after five more, time enough for several steps
    // if the timer still ran.
    const float paused = timeFill();
    then("wait 5\n");
    EXPECT_FLOAT_EQ(timeFill(), paused);
    EXPECT_TRUE(object("GamePlay_PausePanel").activeSelf());
    then("press pauseresumebtn\n");
    EXPECT_EQ(UI_ManagerFields::score, 15);
    EXPECT_EQ(UI_ManagerFields::no_coins, 6);
    EXPECT_FALSE(object("GamePlay_PausePanel").activeSelf());
}

TEST_F(FlowRoundTest, ReloadBarIsDrawnGrowingInStringPowerStepsThenHides) {
    // Past the first arrow's readying, so the bar stands empty and hidden.
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 2.5\n");
    EXPECT_TRUE(drawFrame().of("bow_ArrowReady_timebar").empty());
    EXPECT_TRUE(drawFrame().of("reload_bar_frame").empty());
    // A string power of 4 divides the reload into four steps of 0.25 s, the first of them filled
    // at once.
    flow().Set_StringPower(4);
    struct Step {
        // Each wait adds to the ones before: the fills are seen at 0, 0.25 and 0.75 s after the
        // call.
        const char* wait;
        float fill;
    };
    for (const Step& s :
         {Step{"wait 0\n", 0.25f}, Step{"wait 0.25\n", 0.5f}, Step{"wait 0.5\n", 1.0f}}) {
        then(s.wait);
        const DrawnRect frame = drawnOnce("reload_bar_frame");
        const DrawnRect fill = drawnOnce("bow_ArrowReady_timebar");
        // 300 * 0.64 makes the frame 192 pixels wide, so the fill measures 48, 96 and then 192.
        // Its left edge stays on the frame's, which shows that it grows rightwards.
        EXPECT_NEAR(frame.width(), 300 * 0.64f, 1) << "shown at 0.64 of its size";
        EXPECT_NEAR(fill.left, frame.left, 0.5f);
        EXPECT_NEAR(fill.width(), frame.width() * s.fill, 1) << "at fill " << s.fill;
    }
    then("wait 0.3\n");
    EXPECT_TRUE(drawFrame().of("bow_ArrowReady_timebar").empty()) << "hidden once full";
    EXPECT_TRUE(drawFrame().of("reload_bar_frame").empty());
}

TEST_F(FlowRoundTest, NoArrowIsReadiedOnceTheTimeIsUp) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 2.5\n");
    // An empty time bar stands for time being up, without playing out the round. Otherwise the
    // next call would fill the first quarter of the reload bar at once.
    flow().timebar->setFillAmount(0);
    flow().Set_StringPower(4);
    EXPECT_FLOAT_EQ(flow().bow_ArrowReady_timebar->fillAmount(), 0);
}

struct StarCase {
    int total, picked, stars;
};

class StarRuleTest : public FlowRoundTest, public ::testing::WithParamInterface<StarCase> {};

// Stars follow the share picked: 5 of 5 gives three, 4 of 5 two, 3 or 2 of 5 one, and 1 of 5 none.
TEST_P(StarRuleTest, RoundEndStoresTheStarsAndShowsTheirPanel) {
    const StarCase& c = GetParam();
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 0.5\n");
    // Set after the round has started, because starting the level fills in counts of its own.
    UI_ManagerFields::totalcandy_count = c.total;
    UI_ManagerFields::candyPick_count = c.picked;
    flow().Game_End();
    const std::string key = "Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode0";
    EXPECT_FLOAT_EQ(engine().settings().getFloat(key), static_cast<float>(c.stars));
    EXPECT_EQ(endPanelChild(0), c.stars > 0);
    EXPECT_EQ(endPanelChild(1), c.stars > 0);
    EXPECT_EQ(endPanelChild(2), c.stars == 0);
    // The star image is the first grandchild of whichever panel is showing, child 1 with stars or
    // child 2 without.
    GameObject& holder = *object("Challenge_EndPanel").child(c.stars > 0 ? 1 : 2);
    EXPECT_EQ(holder.child(0)->child(0)->getComponent<UiImage>()->sprite(),
              c.stars > 0 ? "Filling_StarBar" + std::to_string(c.stars) : "unfill starts");
    // A single star is enough to raise the stored level count to 1; without stars it stays at 0.
    EXPECT_FLOAT_EQ(
        engine().settings().getFloat("Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode0"),
        c.stars > 0 ? 1.0f : 0.0f);
    // Only three stars count as complete. Picking 2 of 5 earns a star yet still reads "Time's
    // up!".
    const char* heading = c.stars == 3  ? "Level complete!"
                          : c.stars > 0 ? "Time's up!"
                                        : "Out of time!";
    EXPECT_EQ(drawFrame().shownBy("heading"), std::vector<std::string>{heading});
}

// The single-candy cases show that the share decides, not the number: one pick earns nothing out
// of five but three stars out of one.
INSTANTIATE_TEST_SUITE_P(Thresholds, StarRuleTest,
                         ::testing::Values(StarCase{5, 5, 3}, StarCase{5, 4, 2}, StarCase{5, 3, 1},
                                           StarCase{5, 2, 1}, StarCase{5, 1, 0}, StarCase{5, 0, 0},
                                           StarCase{1, 1, 3}, StarCase{1, 0, 0}));

// The second call must change nothing: another round end would bring the count of advertisements
// to three.
TEST_F(FlowRoundTest, RoundEndsOnceWhenTheTimerAndTheLastCandyMeet) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 0.5\n");
    flow().Game_End();
    flow().Game_End();
    EXPECT_EQ(interstitials(), 2) << "the mode press and one round end";
}

struct ChallengeCase {
    const char* name;
    int score;
    float target;
    bool beaten;
};

class ChallengeEndTest : public FlowRoundTest,
                         public ::testing::WithParamInterface<ChallengeCase> {};

// The score has to exceed the target, so 10 against 10 fails. Scoring 20 against 10 moves the
// state from 1 to 2 and makes 20 the new target, while a miss leaves both as they were.
TEST_P(ChallengeEndTest, OnlyAScoreAboveTheTargetAdvancesTheChallenge) {
    const ChallengeCase& c = GetParam();
    // The target is stored before the first wait, ahead of the presses that start the round.
    play("store-float Target_Unit_KeyForTime60 " + std::to_string(c.target) +
         "\nwait 1.5\npress play\npress Time_GameMode\npress ForTime60\nwait 0.5\n");
    UI_ManagerFields::score = c.score;
    flow().Game_End();
    SettingsStore& store = engine().settings();
    EXPECT_FLOAT_EQ(store.getFloat("ChanllengeState_Unit_KeyForTime60"), c.beaten ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(store.getFloat("Target_Unit_KeyForTime60"),
                    c.beaten ? static_cast<float>(c.score) : c.target);
    EXPECT_EQ(endPanelChild(3), c.beaten);
    EXPECT_EQ(endPanelChild(4), !c.beaten);
}

// The lambda names each case after its first field, so a failure reads "equal" and not a bare
// index.
INSTANTIATE_TEST_SUITE_P(Scores, ChallengeEndTest,
                         ::testing::Values(ChallengeCase{"equal", 10, 10, false},
                                           ChallengeCase{"above", 20, 10, true},
                                           ChallengeCase{"below", 3, 10, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FlowRoundTest, ResultButtonsResetTheRoundAndHideThePanel) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 0.5\n");
    UI_ManagerFields::totalcandy_count = 3;
    UI_ManagerFields::candyPick_count = 3;
    UI_ManagerFields::score = 15;
    flow().Game_End();
    then("press retryscenebtn\n");
    EXPECT_EQ(UI_ManagerFields::score, 0);
    EXPECT_FALSE(object("Challenge_EndPanel").activeSelf());
    // All five are checked, since a child left on would show an old result when the panel next
    // opens.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(endPanelChild(i)) << i;
    // The count is kept twice, as text in the list and as a number in the field, and the two must
    // agree after a reset.
    EXPECT_EQ(GameManager::Instance().CandyCount, (std::vector<std::string>{"3"}));
    EXPECT_EQ(UI_ManagerFields::candy_count, 3);
    EXPECT_FALSE(UI_ManagerFields::ending_status);
}

TEST_F(FlowRoundTest, SettingsMenuSlidesItsChildrenAndTogglesTheirButtons) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 0.5\n");
    GameObject& menu = object("setting_btn");
    std::vector<float> before;
    // Positions are noted while the menu is shut, to measure the slide and to prove later that
    // closing undoes it without drift.
    for (int i = 0; i < menu.childCount(); ++i)
        before.push_back(menu.child(i)->transform().localPosition().y);
    then("press settingbtn\nwait 0.1\n");
    // Child i moves down by 63 * (i + 1), so 63, 126, 189 and so on. The last child is left out
    // because it must not move.
    for (int i = 0; i < menu.childCount() - 1; ++i)
        EXPECT_FLOAT_EQ(menu.child(i)->transform().localPosition().y,
                        before[i] - 63.0f * static_cast<float>(i + 1))
            << i;
    EXPECT_FLOAT_EQ(menu.child(menu.childCount() - 1)->transform().localPosition().y,
                    before.back());
    EXPECT_TRUE(flow().checksetting_btn);
    const DrawnRect sound = drawnOnce("settingsoundbtn");
    const DrawnRect shadow = drawnOnce("settingmenu_tail");
    EXPECT_NEAR(shadow.centre().x, sound.centre().x, 0.5f);
    // Drawn coordinates grow downwards, unlike the local positions above, so a greater top means
    // lower on the screen.
    EXPECT_GT(shadow.top, sound.centre().y) << "open, the shadow lies under the lowest button";
    EXPECT_LT(shadow.top, sound.bottom) << "touching it, not floating below";
    then("press settingbtn\nwait 0.1\n");
    const DrawnRect gear = drawnOnce("settingbtn");
    const DrawnRect hidden = drawnOnce("settingmenu_tail");
    EXPECT_TRUE(hidden.top > gear.top && hidden.bottom < gear.bottom) << "shut, under the gear";
    for (int i = 0; i < menu.childCount(); ++i)
        EXPECT_FLOAT_EQ(menu.child(i)->transform().localPosition().y, before[i]) << i;
    EXPECT_FALSE(flow().checksetting_btn);
}

}  // namespace
}  // namespace qp

namespace qp {
namespace {

class FlowStoreVisitTest : public test::SessionTest {};

// Closing the store brings the play canvas and its objects back but does not resume: the pause
// flag has to survive the whole visit.
TEST_F(FlowStoreVisitTest, OpeningAndClosingTheStoreLeavesTheRoundPaused) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime60\nwait 2\npress storebtn\n");
    EXPECT_TRUE(UI_ManagerFields::gamepause_status);
    EXPECT_TRUE(object("game_archeryStoreCanvas").activeSelf());
    EXPECT_FALSE(object("game_playCanvas").activeSelf());
    then("wait 1\npress closestorebtn\n");
    EXPECT_TRUE(UI_ManagerFields::gamepause_status);
    EXPECT_TRUE(object("game_playCanvas").activeSelf());
    EXPECT_TRUE(object("gamePlay_MainObjects").activeSelf());
    EXPECT_FALSE(object("game_archeryStoreCanvas").activeSelf());
}

TEST_F(FlowStoreVisitTest, TheNextRoundEquipsTheBowAndArrowInUse) {
    // These lines stand before the first wait so that the saved choice is in place when the round
    // equips itself.
    play(
        "store-float TotalCoinCount_KeyInitializeValues 1\n"
        "store-string LastSelectedItem_Keybows store_bowbtn3\n"
        "store-string LastSelectedItem_Keyarrows store_arrowbtn4\n"
        "store-int Purachased_Keystore_bowbtn3 1\nstore-int Purachased_Keystore_arrowbtn4 1\n"
        "wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 2.5\n");
    auto* controller = object("gameManager").getComponent<ArrowController>();
    ASSERT_TRUE(controller->bow);
    // Item names count from 1 and children from 0, so store_bowbtn3 is child 2 and store_arrowbtn4
    // is child 3.
    EXPECT_EQ(controller->bow.get(), controller->Bows_Bundles->child(2));
    EXPECT_FLOAT_EQ(controller->bow->getComponent<BowStringPower>()->string_power, 5);
    // The 2.5 s wait gives the first arrow time to be readied. The kind is then checked on the
    // template, the power on the live arrow.
    ASSERT_TRUE(controller->arrow);
    EXPECT_EQ(controller->arrowTemplate.get(), controller->Arrows_Bundles->child(3));
    EXPECT_EQ(controller->arrow->getComponent<TargetHitter>()->arrow_power_consumption, 4);
}

TEST_F(FlowStoreVisitTest, MenuLinksOpenTheConfiguredAddresses) {
    play("wait 1.5\npress ratebtn\npress morebtn\n");
    // Addresses are listed in the order of the presses, rate first. The size is asserted because
    // the lines below index into the list.
    const std::vector<std::string>& opened = engine().device().openedUris();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], StoreLinks::detailsPagePrefix + engine().device().applicationId());
    EXPECT_EQ(opened[1], StoreLinks::moreGamesUri);
    EXPECT_EQ(engine().ads().interstitialRequests(), 0) << "links ask for no advertisement";
}

}  // namespace
}  // namespace qp

namespace qp {
namespace {

// Sets up its own runner where other tests call play, because the renderer has to be attached
// after the session exists and before the script runs.
TEST_F(FlowStoreVisitTest, ShareOnTheResultPanelSavesADoubleSizeScreenshot) {
    startSession();
    OffscreenRenderer pictures;
    CaptureOnlyRenderer captures(pictures);
    engine().setRenderer(&captures);
    runner_ = std::make_unique<app::ScriptRunner>(*session_, app::ScreenshotWriter{});
    // The runner returns its error as text, so an empty string means that every line ran. Waiting
    // 22 s outlasts the 20 s level and brings up the result panel with its share button.
    ASSERT_EQ(
        runner_->run(parse("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 22\n"
                           "press sharebtn\nwait 0.5\n")),
        "");
    const auto file = data_.path() / "screenshot.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    // A PNG's size stands in its header: width and height, big-endian, from byte 16.
    std::ifstream in(file, std::ios::binary);
    // Zeroed first, so a file too short to hold the sizes reads as 0 and fails the checks.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // Puts four bytes together, highest first: 0, 0, 8, 0 gives 8 * 256 = 2048.
    auto number = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    // Twice the 1024 by 600 frame in each direction.
    EXPECT_EQ(number(16), 2048);
    EXPECT_EQ(number(20), 1200);
    // Both renderers are locals that end with this test while the session belongs to the fixture,
    // so the engine must let go of its pointer first.
    engine().setRenderer(nullptr);
}

}  // namespace
}  // namespace qp
