/*
 * Drives the game's screens by script and checks that they can be used with the keyboard and the
 * gamepad: where the focus starts, how it travels, what pressing does and where Escape leads.
 * Setup scripts are strings that extend one another, so a case starts on its screen after a single
 * play call, and then() adds further input to the same session. Results are read back as object
 * names, either of the focused control or of the shown canvases. Tables of such cases feed three
 * parameterised suites, and single tests cover behaviour that takes several steps.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "state/shared_state.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// Each screen reached the way a player gets there, one step from the screen before it.
const std::string kMainMenu = "wait 1.5\n";
// Strings at namespace scope are built in the order they are written, so each one has to stay
// below the script it extends.
const std::string kModes = kMainMenu + "press play\n";
const std::string kSettings = kMainMenu + "press menusettingsbtn\n";
const std::string kLevels = kModes + "press Candy_GameMode\n";
const std::string kLevelsPage2 = kLevels + "press LevelSelection_right_btn\nwait 1\n";
const std::string kChallenges = kModes + "press Time_GameMode\n";
// The long wait outlasts the round, so the script ends on the result panel. The candy result below
// is reached in the same way, without a shot.
const std::string kChallengeOver = kChallenges + "press ForTime30\nwait 32\n";
const std::string kRound = kLevels + "press Level1\nwait 1.5\n";
const std::string kCandyOver = kLevels + "press Level1\nwait 70\n";
const std::string kPaused = kRound + "press pausebtn\n";
const std::string kStore = kRound + "press storebtn\n";
// Opened by a key and not by a press, so the focus may already be up when the dialog appears. The
// focus table therefore adds a pointer tap to this setup, which hides the focus before its first
// Tab.
const std::string kExitDialog = kMainMenu + "key back\nwait 0.5\n";
const std::string kClassicMenu = kMainMenu + "press classicbtn\nwait 1.5\n";
const std::string kClassicHighScore = kClassicMenu + "press highscorebtn\nwait 0.5\n";
const std::string kClassicHelp = kClassicMenu + "press instructionsbtn\nwait 0.2\n";
const std::string kClassicStore = kClassicMenu + "press storebtn\nwait 0.5\n";
const std::string kClassicRound = kClassicMenu + "press startbtn\nwait 1\n";

// Shots at nothing until the quiver is empty (more shots than arrows, so the count may change).
const std::string kClassicQuiverEmptied = [] {
    // The lambda is called on the spot, which lets a loop build the text while the constant stays
    // const.
    std::string script = kClassicRound;
    // Each round of the loop presses, drags 100 pixels to the left, holds for a moment, lets go
    // and waits before the next shot.
    for (int shot = 0; shot < 26; ++shot)
        script += "pointer-down 200 300\npointer-move 100 300\nwait 0.3\npointer-up\nwait 2\n";
    return script;
}();

class KeysTest : public test::SessionTest {
  protected:
    // Gives an empty string when nothing has the focus, which is also what a test compares with
    // once the pointer has hidden it.
    std::string focusedName() {
        UiButton* focused = engine().ui().focused();
        return focused ? focused->gameObject().name() : "";
    }
    // Sorted, so that the comparison does not depend on the order in which the UI lists its
    // canvases. Expected lists must be sorted by character code too: menuCanvas comes before
    // menutitle because a capital C sorts ahead of a small t.
    std::vector<std::string> shownCanvases() {
        std::vector<std::string> names;
        for (Canvas* c : engine().ui().shownCanvases()) names.push_back(c->gameObject().name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The screen text just labels failures. The starting control must also appear in the order list,
// or the test stops.
struct FocusCase {
    const char* screen;
    std::string setup;
    // Every control the focus visits, in its order, and the one it starts on.
    std::vector<std::string> order;
    std::string first;
};

class FocusOrderTest : public KeysTest, public ::testing::WithParamInterface<FocusCase> {};

// Tab from where the focus comes up goes round every control once, in reading order.
TEST_P(FocusOrderTest, TabGoesRoundTheScreensControlsInReadingOrder) {
    const FocusCase& c = GetParam();
    // This first Tab brings the focus up without moving it, so the walk below begins at c.first
    // and not one control later.
    play(std::string(c.setup) + "key tab\n");
    ASSERT_EQ(focusedName(), c.first) << c.screen << ": the first key only shows the focus";
    const auto start = std::find(c.order.begin(), c.order.end(), c.first);
    ASSERT_NE(start, c.order.end());
    // Rotates the list to begin at the starting control and closes the circle with it. For the
    // modes screen, which starts on Candy_GameMode, that gives Candy_GameMode, Time_GameMode,
    // ComingSoon, backbtn and Candy_GameMode again.
    std::vector<std::string> expected(start, c.order.end());
    expected.insert(expected.end(), c.order.begin(), start);
    expected.push_back(c.first);
    std::vector<std::string> visited{focusedName()};
    // As many Tabs as there are controls, so the last must land back on the start. A control that
    // is skipped, or one the table does not list, breaks the sequence.
    for (std::size_t i = 0; i < c.order.size(); ++i) {
        then("key tab\n");
        visited.push_back(focusedName());
    }
    EXPECT_EQ(visited, expected) << c.screen;
}

// Each list is in reading order, while the start is often further in: several screens list a back
// or close button first but start on a later control. A control added to a screen needs its place
// in the list here.
INSTANTIATE_TEST_SUITE_P(
    Screens, FocusOrderTest,
    ::testing::Values(
        FocusCase{"main menu",
                  kMainMenu,
                  {"play", "classicbtn", "bgsound", "ratebtn", "morebtn", "menusettingsbtn"},
                  "play"},
        FocusCase{"modes",
                  kModes,
                  {"backbtn", "Candy_GameMode", "Time_GameMode", "ComingSoon"},
                  "Candy_GameMode"},
        FocusCase{"levels", kLevels, {"backbtn", "Level1", "LevelSelection_right_btn"}, "Level1"},
        FocusCase{"challenges",
                  kChallenges,
                  {"backbtn", "ForTime30", "ForTime60", "ForTime90"},
                  "ForTime30"},
        FocusCase{
            "pause panel",
            kPaused,
            {"pausesettingsbtn", "homebtn", "retryscenebtn", "pauseleavebtn", "pauseresumebtn"},
            "pauseresumebtn"},
        FocusCase{"exit dialog",
                  kExitDialog + "pointer-down 5 5\npointer-up\n",
                  {"exityesbtn", "exitnobtn", "exitratebtn"},
                  "exitnobtn"},
        FocusCase{"challenge result",
                  kChallengeOver,
                  {"replaybtn", "sharebtn", "homebtn", "retryscenebtn"},
                  "retryscenebtn"},
        FocusCase{
            "settings",
            kSettings,
            {"closesettingsbtn", "musicdownbtn", "musicupbtn", "effectsdownbtn", "effectsupbtn",
             "fullscreenbtn", "focuspausebtn", "aimguidebtn", "reducedmotionbtn"},
            "musicdownbtn"},
        FocusCase{"classic menu",
                  kClassicMenu,
                  {"startbtn", "instructionsbtn", "highscorebtn", "storebtn", "mainmenubtn"},
                  "startbtn"},
        // The first page's levels stay active beside the screen; the focus keeps to what shows.
        FocusCase{"levels, second page",
                  kLevelsPage2,
                  {"backbtn", "LevelSelection_left_btn"},
                  "LevelSelection_left_btn"},
        FocusCase{"candy result",
                  kCandyOver,
                  {"replaybtn", "sharebtn", "homebtn", "retryscenebtn", "selectionscenebtn"},
                  "selectionscenebtn"},
        FocusCase{
            "classic instructions", kClassicHelp, {"hideinstructionsbtn"}, "hideinstructionsbtn"},
        FocusCase{
            "classic high score", kClassicHighScore, {"sharebtn", "hidehighscorebtn"}, "sharebtn"},
        // The dim over the round keeps its home button out of reach.
        FocusCase{"classic game over",
                  kClassicQuiverEmptied,
                  {"replaybtn", "checkhighscorebtn"},
                  "checkhighscorebtn"},
        // Row by row: each tab shares its row with the item beside it.
        FocusCase{
            "store",
            kStore,
            {"closestorebtn", "storemenu0", "buy_Bomb_PowerUp", "storemenu1", "buy_Sword_PowerUp",
             "storemenu2", "buy_Blade_PowerUp", "storemenu3", "buy_SlowDown_PowerUp"},
            "storemenu0"},
        // The classic scene builds its store from the same builder.
        FocusCase{
            "classic store",
            kClassicStore,
            {"closestorebtn", "storemenu0", "buy_Bomb_PowerUp", "storemenu1", "buy_Sword_PowerUp",
             "storemenu2", "buy_Blade_PowerUp", "storemenu3", "buy_SlowDown_PowerUp"},
            "storemenu0"}));

// The close button comes first in reading order, but the focus starts on what the store offers.
TEST_F(KeysTest, TheStoresFocusStartsPastItsCloseButton) {
    play(std::string(kStore) + "key tab\n");
    const std::vector<UiButton*> order = engine().ui().focusOrder();
    // Guards the front() and at(1) below, which need that many controls.
    ASSERT_GT(order.size(), 3u);
    EXPECT_EQ(focusedName(), order.at(1)->gameObject().name());
    EXPECT_EQ(order.front()->gameObject().name(), "closestorebtn");
}

// Along a row and then on in reading order at its ends; up and down to the nearest control in
// the next row.
TEST_F(KeysTest, ArrowsGoAlongARowAndUpAndDownToTheNearestInTheNextRow) {
    // As with Tab, the first arrow key only shows the focus, so it is on play and has not moved
    // down yet.
    play(std::string(kMainMenu) + "key down\n");
    EXPECT_EQ(focusedName(), "play");
    // Each move starts where the one before ended, so the rows cannot be reordered. Left from
    // bgsound, the start of its row, goes back in reading order to classicbtn in the row above,
    // and the last Up stays on play because nothing lies above it.
    const std::vector<std::pair<const char*, const char*>> moves = {
        {"key down", "classicbtn"}, {"key down", "ratebtn"},  {"key left", "bgsound"},
        {"key left", "classicbtn"}, {"key right", "bgsound"}, {"key right", "ratebtn"},
        {"key up", "classicbtn"},   {"key up", "play"},       {"key up", "play"}};
    for (const auto& [key, expected] : moves) {
        then(std::string(key) + "\n");
        EXPECT_EQ(focusedName(), expected) << "after " << key;
    }
}

TEST_F(KeysTest, ShiftTabGoesBackAndThePointerHidesTheFocus) {
    // The plain Tab shows the focus on play. With shift held, the next one steps back from the
    // first control and wraps round to the last, menusettingsbtn.
    play(std::string(kMainMenu) + "key tab\nkey-down left shift\nkey tab\nkey-up left shift\n");
    EXPECT_EQ(focusedName(), "menusettingsbtn");
    ASSERT_TRUE(engine().ui().focusMarker());
    // A press of the pointer takes away both the focused control and its marker, not just the
    // drawing.
    then("pointer-down 10 10\npointer-up\n");
    EXPECT_EQ(focusedName(), "");
    EXPECT_FALSE(engine().ui().focusMarker());
}

TEST_F(KeysTest, TheFocusMarkerFramesTheFocusedControl) {
    play(std::string(kMainMenu) + "key tab\n");
    const auto marker = engine().ui().focusMarker();
    // The marker is empty while no focus shows, so it has to be checked before it is dereferenced.
    ASSERT_TRUE(marker);
    const Rect play = object("play").getComponent<UiNode>()->worldRect();
    // The frame lies outside the control by the margin: the left edge moves to smaller x and the
    // largest y grows. Two opposite edges stand for the four.
    EXPECT_FLOAT_EQ(marker->min.x, play.min.x - UiSystem::kFocusMargin);
    EXPECT_FLOAT_EQ(marker->max.y, play.max.y + UiSystem::kFocusMargin);
}

TEST_F(KeysTest, ReturnAndSpacePressTheFocusedControl) {
    play(std::string(kMainMenu) + "key tab\nkey return\n");
    EXPECT_EQ(shownCanvases(), std::vector<std::string>{"CanvasGameModes"});
    // No Tab is needed here. The focus was already in use when Return opened the modes, so it
    // comes up on Candy_GameMode and Space presses that at once.
    then("key space\n");
    EXPECT_EQ(shownCanvases(), std::vector<std::string>{"SpecificCandyBased_SubMode"});
}

// The canvas list must be sorted like the result of shownCanvases. The pause flag defaults to
// false, so rows leave it out unless the game should stay paused.
struct EscapeCase {
    const char* screen;
    std::string setup;
    std::vector<std::string> shownAfter;
    bool pausedAfter = false;
};

class EscapeTest : public KeysTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, DoesWhatTheScreensBackOrCloseButtonDoes) {
    const EscapeCase& c = GetParam();
    // The wait gives the screen change time to finish before the canvases are read.
    play(std::string(c.setup) + "key escape\nwait 0.5\n");
    EXPECT_EQ(shownCanvases(), c.shownAfter) << c.screen;
    // Escape must not ask the game to quit from any of these screens; on the main menu it opens
    // the exit dialog instead.
    EXPECT_FALSE(engine().quitRequested()) << c.screen;
    // The pause flag is compared only if the session is in the main scene afterwards, so elsewhere
    // pausedAfter has no effect.
    if (engine().sceneName() == "main") {
        EXPECT_EQ(UI_ManagerFields::gamepause_status, c.pausedAfter) << c.screen;
    }
}

const std::vector<std::string> kMenuShown{"game_mainMenuCanvas"};
const std::vector<std::string> kModesShown{"CanvasGameModes"};
const std::vector<std::string> kRoundShown{"game_playCanvas"};

// Round, pause panel and store all end with the same canvas, so the pause flag tells them apart:
// Escape pauses a running round, resumes from the pause panel, and leaves the round paused when it
// closes the store. Both the candy and the challenge result go to the main menu with the flag
// still set.
INSTANTIATE_TEST_SUITE_P(
    Screens, EscapeTest,
    ::testing::Values(
        EscapeCase{"main menu", kMainMenu, {"game_exitDialogCanvas", "game_mainMenuCanvas"}},
        EscapeCase{"exit dialog", kExitDialog, kMenuShown}, EscapeCase{"modes", kModes, kMenuShown},
        EscapeCase{"settings", kSettings, kMenuShown}, EscapeCase{"levels", kLevels, kModesShown},
        EscapeCase{"challenges", kChallenges, kModesShown},
        EscapeCase{"round", kRound, kRoundShown, true},
        EscapeCase{"pause panel", kPaused, kRoundShown, false},
        EscapeCase{"store", kStore, kRoundShown, true},
        EscapeCase{"challenge result", kChallengeOver, kMenuShown, true},
        EscapeCase{"classic menu", kClassicMenu, {"CanvasLoadingScreen"}},
        EscapeCase{"classic round", kClassicRound, {"gameCanvas", "menuCanvas", "menutitle"}},
        EscapeCase{"classic instructions", kClassicHelp, {"menuCanvas", "menutitle"}},
        EscapeCase{"levels, second page", kLevelsPage2, kModesShown},
        EscapeCase{"candy result", kCandyOver, kMenuShown, true},
        EscapeCase{"classic high score", kClassicHighScore, {"menuCanvas", "menutitle"}},
        EscapeCase{"classic store", kClassicStore, {"menuCanvas", "menutitle"}},
        // Its OK button answers the back key, and leads where a press on it does.
        EscapeCase{"classic game over",
                   kClassicQuiverEmptied,
                   {"gameCanvas", "menuCanvas", "menutitle"}}));

// The setup must end on a result panel that holds a replaybtn, as the test presses that name
// directly.
struct PanelCase {
    const char* panel;
    std::string setup;
};

class ReplayButtonTest : public KeysTest, public ::testing::WithParamInterface<PanelCase> {};

// Each result panel asks to watch its round again, pressed with the pointer or with the keys.
TEST_P(ReplayButtonTest, AsksToWatchTheRoundAgainFromThePointerAndTheKeys) {
    const PanelCase& c = GetParam();
    play(c.setup);
    Device& device = engine().device();
    // Reaching the panel must not ask for a replay by itself, or the check after the press would
    // prove nothing.
    EXPECT_FALSE(device.replayRequested()) << c.panel;
    then("press replaybtn\n");
    EXPECT_TRUE(device.takeReplayRequest()) << c.panel << ": by the pointer";
    then("key tab\n");
    // The largest of these panels has five controls, so eight more Tabs are enough to go all the
    // way round. The limit ends the loop if the button cannot get the focus, and the assertion
    // after it then reports that.
    for (int i = 0; i < 8 && focusedName() != "replaybtn"; ++i) then("key tab\n");
    ASSERT_EQ(focusedName(), "replaybtn") << c.panel;
    then("key return\n");
    EXPECT_TRUE(device.takeReplayRequest()) << c.panel << ": by the keys";
}

INSTANTIATE_TEST_SUITE_P(Panels, ReplayButtonTest,
                         ::testing::Values(PanelCase{"candy result", kCandyOver},
                                           PanelCase{"challenge result", kChallengeOver},
                                           PanelCase{"classic game over", kClassicQuiverEmptied}));

TEST_F(KeysTest, EscapeOnThePausePanelResumesAndTheRoundPausesWithP) {
    // The panel changes state at each step, so every check relies on the one before: Escape closes
    // it, P opens it, Start closes it and B opens it. B pauses here because it acts as the back
    // key, which pauses a running round.
    play(std::string(kPaused) + "key escape\n");
    EXPECT_FALSE(object("GamePlay_PausePanel").activeSelf());
    then("key p\n");
    EXPECT_TRUE(object("GamePlay_PausePanel").activeSelf());
    then("pad start\n");
    EXPECT_FALSE(object("GamePlay_PausePanel").activeSelf()) << "Start resumes";
    then("pad b\n");
    EXPECT_TRUE(object("GamePlay_PausePanel").activeSelf()) << "B is the back key";
}

TEST_F(KeysTest, HoldingEscapeOnTheExitDialogClosesItOnce) {
    // The key goes down and stays down through the wait. Escape on the main menu opens this same
    // dialog, so if a held key counted again, the dialog would come straight back.
    play(std::string(kExitDialog) + "key-down escape\nwait 0.5\n");
    EXPECT_EQ(shownCanvases(), kMenuShown) << "the press that closed it does not open it again";
    // Letting go and pressing afresh is a new press, and it opens the dialog again from the menu.
    then("key-up escape\nkey escape\nwait 0.5\n");
    EXPECT_EQ(shownCanvases(),
              (std::vector<std::string>{"game_exitDialogCanvas", "game_mainMenuCanvas"}));
}

}  // namespace
}  // namespace qp
