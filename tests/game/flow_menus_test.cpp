/*
 * Plays the menus from splash to round start through scripted presses and checks what is shown,
 * stored and set for play. A test usually calls play() with a whole script and then() to go on in
 * the same session; where state must be in place before the first frame, it calls startSession(),
 * changes the state and then run(). Results are read from three sides: the scene's objects, the
 * settings store and the static fields shared between screens. Some tests also read drawn frames,
 * to check what reaches the screen instead of what the objects hold.
 */
#include <limits>
#include <string>

#include "platform/ads.hpp"
#include "platform/audio_system.hpp"
#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "state/game_manager.hpp"
#include "state/shared_state.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;

// Helpers that look objects up by name; LevelUnlockTest builds on them as well.
class FlowMenusTest : public SessionTest {
  protected:
    bool interactable(const std::string& name) {
        return object(name).getComponent<UiButton>()->interactable();
    }
    // The menus mark several states by making an image transparent while its object stays in
    // place, so alpha is what tells these states apart.
    float alpha(GameObject& o) { return o.getComponent<UiImage>()->color().a; }
    std::vector<std::string> shownCanvases() {
        std::vector<std::string> names;
        for (Canvas* c : engine().ui().shownCanvases()) names.push_back(c->gameObject().name());
        return names;
    }
    std::string label(GameObject& o) { return o.getComponent<UiText>()->text(); }
};

TEST_F(FlowMenusTest, FirstStartSeedsExactlyTheFirstRunKeys) {
    play("wait 1.5\n");
    std::vector<std::string> keys;
    for (const StoreEntry& e : engine().settings().entries()) keys.push_back(e.key);
    // Compared position by position, so a missing, extra or moved key fails. The list is in byte
    // order, with capitals before small letters, and its spellings are those of the stored keys.
    const std::vector<std::string> expected = {"ChanllengeState_Unit_KeyForTime30",
                                               "ChanllengeState_Unit_KeyForTime60",
                                               "ChanllengeState_Unit_KeyForTime90",
                                               "Coins_Unit_KeyForTime30",
                                               "Coins_Unit_KeyForTime60",
                                               "Coins_Unit_KeyForTime90",
                                               "LastSelectedItem_Keyarrows",
                                               "LastSelectedItem_Keybows",
                                               "PowerUp_Unit_KeyForTime30",
                                               "PowerUp_Unit_KeyForTime60",
                                               "PowerUp_Unit_KeyForTime90",
                                               "Purachased_Keystore_arrowbtn1",
                                               "Purachased_Keystore_bowbtn1",
                                               "SpawnSpeed_Unit_KeyForTime30",
                                               "SpawnSpeed_Unit_KeyForTime60",
                                               "SpawnSpeed_Unit_KeyForTime90",
                                               "Target_Unit_KeyForTime30",
                                               "Target_Unit_KeyForTime60",
                                               "Target_Unit_KeyForTime90",
                                               "TotalCoinCount_KeyInitializeValues",
                                               "challengeState1",
                                               "challengeState2",
                                               "challengeState3"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(engine().settings().getString("LastSelectedItem_Keybows"), "store_bowbtn1");
    EXPECT_FLOAT_EQ(engine().settings().getFloat("Target_Unit_KeyForTime90"), 15);
}

// Overwrites three seeded records, ends the session and starts another: the store outlives the
// session, and the second start must find the keys present and leave them. The 0 matters as much
// as the 99 and the 7, because a start that took zero for missing could overwrite it.
TEST_F(FlowMenusTest, LaterStartsLeaveTheSeededKeysAlone) {
    play("wait 0.1\n");
    engine().settings().setInt("Purachased_Keystore_bowbtn1", 0);
    engine().settings().setFloat("Target_Unit_KeyForTime30", 99);
    engine().settings().setInt("challengeState2", 7);
    endSession();
    play("wait 0.1\n");
    EXPECT_EQ(engine().settings().getInt("Purachased_Keystore_bowbtn1"), 0);
    EXPECT_FLOAT_EQ(engine().settings().getFloat("Target_Unit_KeyForTime30"), 99);
    EXPECT_EQ(engine().settings().getInt("challengeState2"), 7);
}

TEST_F(FlowMenusTest, SplashShowsTheMenuOnlyOnceItsBarIsFull) {
    play("wait 0.5\n");
    GameObject& bar = object("Splash_LoadingBar");
    // Half a second is about 30 frames at 1/60 s, and 30 of the 63 steps is roughly 0.48.
    EXPECT_GT(bar.getComponent<UiImage>()->fillAmount(), 0.4f);
    EXPECT_LT(bar.getComponent<UiImage>()->fillAmount(), 1.0f);
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"CanvasLoadingScreen"}));
    // 63 steps of at least one frame each: done a little after one second.
    session_->engine().tick(0.6);
    for (int i = 0; i < 40; ++i) session_->engine().tick(1.0 / 60);
    EXPECT_FLOAT_EQ(bar.getComponent<UiImage>()->fillAmount(), 1.0f);
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"game_mainMenuCanvas"}));
}

TEST_F(FlowMenusTest, FreshStoreUnlocksOnlyTheFirstLevel) {
    play("wait 1.5\npress play\npress Candy_GameMode\n");
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"SpecificCandyBased_SubMode"}));
    EXPECT_TRUE(interactable("Level1"));
    // The third child is the mark of a locked level: transparent on a level that can be pressed,
    // opaque on one that can't.
    EXPECT_FLOAT_EQ(alpha(*object("Level1").child(2)), 0);
    for (int n = 2; n <= 30; ++n) {
        EXPECT_FALSE(interactable("Level" + std::to_string(n))) << n;
        EXPECT_FLOAT_EQ(alpha(*object("Level" + std::to_string(n)).child(2)), 1) << n;
    }
    // The walk through two screens asks for a single ad, not one per press.
    EXPECT_EQ(engine().ads().interstitialRequests(), 1);
}

// One row for the level test: the star count written to the store and the sprite the level must
// then show.
struct UnlockCase {
    const char* name;
    int stars;
    const char* sprite;
};

// Combines the menu helpers with GoogleTest's parameter interface, which supplies GetParam().
class LevelUnlockTest : public FlowMenusTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelUnlockTest, AFinishedLevelShowsItsLatestStarsAndOpensTheNext) {
    const UnlockCase& c = GetParam();
    // Store keys count levels from 0, so the records ending in 0, 1 and 2 belong to Level1, Level2
    // and Level3. They are written before the wait, so they are in place when the level screen is
    // opened.
    play(
        "store-float Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode0 1\n"
        "store-float Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode1 1\n"
        "store-float Mode_LevelPlayed_Unit_KeyLevelCount_Unit_KeyCandy_GameMode2 1\n"
        "store-float Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode2 " +
        std::to_string(c.stars) + "\nwait 1.5\npress play\npress Candy_GameMode\n");
    // Three finished levels open the fourth and no more. This holds in the row with 0 stars too,
    // so opening the next level depends on the clear and not on the stars.
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(interactable("Level" + std::to_string(n))) << n;
    EXPECT_FALSE(interactable("Level5"));
    // The star record ends in 2, which is Level3.
    EXPECT_EQ(object("Level3").child(1)->getComponent<UiImage>()->sprite(), c.sprite);
}

INSTANTIATE_TEST_SUITE_P(Stars, LevelUnlockTest,
                         ::testing::Values(UnlockCase{"two", 2, "Filling_StarBar2"},
                                           UnlockCase{"none_after_a_clear", 0, "unfill starts"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FlowMenusTest, PageButtonsToggleThePageAndRememberIt) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress LevelSelection_right_btn\n");
    GameObject& levels = object("Level_buttons");
    // Paging slides the whole block of buttons sideways: 0 is the first page and -850 the second.
    EXPECT_FLOAT_EQ(levels.transform().localPosition().x, -850);
    EXPECT_FALSE(interactable("LevelSelection_right_btn"));
    EXPECT_TRUE(interactable("LevelSelection_left_btn"));
    // The locator has one dot per page, and the inner image is opaque for the page in view. Here
    // the first has faded and the second is lit.
    EXPECT_FLOAT_EQ(alpha(*object("LevelLocator").child(0)->child(0)), 0);
    EXPECT_FLOAT_EQ(alpha(*object("LevelLocator").child(1)->child(0)), 1);
    EXPECT_TRUE(UI_ManagerFields::LevelSelection_Position_status);

    // Leaves the level screen and enters it again within the same session, so the page has to come
    // from remembered state and not from a fresh layout.
    then("press backbtn\npress Candy_GameMode\n");
    EXPECT_FLOAT_EQ(levels.transform().localPosition().x, -850) << "the page survives a visit";
    then("press LevelSelection_left_btn\n");
    EXPECT_FLOAT_EQ(levels.transform().localPosition().x, 0);
    EXPECT_TRUE(interactable("LevelSelection_right_btn"));
    // With two pages, the button that leads past the current end is disabled; going back swaps
    // which one that is.
    EXPECT_FALSE(interactable("LevelSelection_left_btn"));
    EXPECT_FLOAT_EQ(alpha(*object("LevelLocator").child(0)->child(0)), 1);
}

TEST_F(FlowMenusTest, SoundControlMutesAndRestores) {
    play("wait 1.5\npress bgsound\n");
    EXPECT_FLOAT_EQ(engine().audio().listenerVolume(), 0);
    EXPECT_FLOAT_EQ(alpha(object("bgsound")), 0);
    // Allsound is true while the sound is off, the reverse of what its name suggests. The mute
    // tests below rely on this sense.
    EXPECT_TRUE(GameManager::Instance().Allsound);
}

TEST_F(FlowMenusTest, SoundControlPressedTwiceIsBackOn) {
    play("wait 1.5\npress bgsound\npress bgsound\n");
    EXPECT_FLOAT_EQ(engine().audio().listenerVolume(), 1);
    EXPECT_FLOAT_EQ(alpha(object("bgsound")), 1);
}

// Muted as the command line's --mute leaves it: flag and volume set before the first frame.
void muteAtStart(Engine& engine) {
    // Flag and volume are separate state, so both are set here: with one alone, the icon and what
    // is heard would disagree.
    GameManager::Instance().Allsound = true;
    engine.audio().setListenerVolume(0);
}

// Builds the main menu by different routes, including a return from a round, and checks that flag,
// volume and icon agree each time. The icon must follow the state it finds when the menu is built,
// not merely react to a press.
TEST_F(FlowMenusTest, TheMainMenuShowsTheMuteStateWhereverItIsBuilt) {
    struct Case {
        bool mutedAtStart;
        const char* script;
        // The state expected at the end of the script, as opposed to mutedAtStart, which is set up
        // before it.
        bool muted;
    };
    const Case cases[] = {
        {false, "wait 1.5\n", false},
        {true, "wait 1.5\n", true},
        {false, "wait 1.5\npress bgsound\n", true},
        {false,
         "wait 1.5\npress bgsound\npress classicbtn\nwait 0.5\npress mainmenubtn\nwait 1.6\n",
         true},
        {true, "wait 1.5\npress classicbtn\nwait 0.5\npress mainmenubtn\nwait 1.6\n", true},
        {true, "wait 1.5\npress bgsound\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The steps are split so that the mute can be set after the session exists and before its
        // first frame; play() would leave no room for it.
        startSession();
        if (c.mutedAtStart) muteAtStart(engine());
        run(c.script);
        ASSERT_TRUE(object("game_mainMenuCanvas").activeSelf());
        EXPECT_EQ(GameManager::Instance().Allsound, c.muted);
        EXPECT_FLOAT_EQ(engine().audio().listenerVolume(), c.muted ? 0 : 1);
        const DrawnParts& frame = drawFrame();
        using Shown = std::vector<std::string>;
        // Two objects share the job, and exactly one of them may be drawn: the normal button while
        // sound is on, the sound_off_look while it is muted. Checking both catches a frame that
        // shows the two together or neither.
        EXPECT_EQ(frame.shownBy("bgsound"), c.muted ? Shown{} : Shown{"button_sound_on"});
        EXPECT_EQ(frame.shownBy("sound_off_look"), c.muted ? Shown{"button_sound_off"} : Shown{});
        endSession();
    }
}

TEST_F(FlowMenusTest, TheRoundsSoundButtonShowsAndTogglesTheMuteState) {
    startSession();
    muteAtStart(engine());
    run("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 0.5\n"
        "press settingbtn\nwait 0.2\n");
    // The icons drawn on the sound button, wherever it has slid to.
    const auto soundIcon = [&] {
        const DrawnRect button = drawnOnce("settingsoundbtn");
        const DrawnParts& frame = drawFrame();
        const auto places = frame.of("icon");
        const auto sprites = frame.shownBy("icon");
        std::vector<std::string> onButton;
        // Places and sprites are matched by index, so both lists must name the drawn icons in the
        // same order.
        for (std::size_t i = 0; i < places.size(); ++i) {
            const Vec2 c = places[i].centre();
            if (c.x > button.left && c.x < button.right && c.y > button.top && c.y < button.bottom)
                onButton.push_back(sprites[i]);
        }
        return onButton;
    };
    // Starts muted, so the first press must turn the sound on and the second must mute it again.
    EXPECT_EQ(soundIcon(), std::vector<std::string>{"icon_sound_off"});
    then("press settingsoundbtn\n");
    EXPECT_FALSE(GameManager::Instance().Allsound);
    EXPECT_FLOAT_EQ(engine().audio().listenerVolume(), 1);
    EXPECT_EQ(soundIcon(), std::vector<std::string>{"icon_sound_on"});
    then("press settingsoundbtn\n");
    EXPECT_TRUE(GameManager::Instance().Allsound);
    EXPECT_EQ(soundIcon(), std::vector<std::string>{"icon_sound_off"});
}

// Each challenge card's three lines sit on its cream panel (x 104..340, y 16..94 of the card's
// 360 x 120 art), apart from one another.
TEST_F(FlowMenusTest, ChallengeCardsKeepTheirLinesOnTheirPanel) {
    play("store-float Target_Unit_KeyForTime90 147.5\nwait 1.5\npress play\npress Time_GameMode\n");
    const DrawnParts& frame = drawFrame();
    const auto cards = frame.of("ForTime90");
    // Fatal, because the card is taken by index right below.
    ASSERT_EQ(cards.size(), 1u);
    const DrawnRect& card = cards[0];
    // Scale from the card art to the drawn frame. A card drawn at 720 x 240 gives 2 for both,
    // which puts the panel's left edge 208 to the right of the card's.
    const float sx = card.width() / 360, sy = card.height() / 120;
    const DrawnRect panel{card.left + 104 * sx, card.top + 16 * sy, card.left + 340 * sx,
                          card.top + 94 * sy};
    std::vector<DrawnRect> lines;
    // The order here is the order expected down the card, since the loop below compares every line
    // with the one before it.
    for (const char* line : {"name", "stage", "target"}) {
        // The line names repeat on the other cards, so a line is kept when its centre falls within
        // this card's height.
        for (const DrawnRect& r : frame.of(line))
            if (r.centre().y > card.top && r.centre().y < card.bottom) lines.push_back(r);
    }
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DrawnRect& r = lines[i];
        EXPECT_TRUE(r.left >= panel.left && r.right <= panel.right && r.top >= panel.top &&
                    r.bottom <= panel.bottom)
            << "line " << i << " at y " << r.top << ".." << r.bottom << ", panel " << panel.top
            << ".." << panel.bottom;
        // y grows downwards, so a line's top must be at or beyond the bottom of the one above;
        // touching is allowed.
        if (i > 0) {
            EXPECT_GE(r.top, lines[i - 1].bottom) << "line " << i << " below the last";
        }
    }
}

TEST_F(FlowMenusTest, ChallengeListShowsStageAndTargetInShortestForm) {
    // Stage and target are stored as floats but shown without needless digits: 3 appears as "3"
    // and 47.5 keeps its fraction. The cards with no stored values show the seeded ones, stage 1
    // and targets 5 and 15.
    play(
        "store-float ChanllengeState_Unit_KeyForTime60 3\n"
        "store-float Target_Unit_KeyForTime60 47.5\n"
        "wait 1.5\npress play\npress Time_GameMode\n");
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"CanvasTimeBased_SubModes"}));
    GameObject& thirty = object("ForTime30");
    EXPECT_EQ(label(*thirty.child(0)), "ForTime30");
    EXPECT_EQ(label(*thirty.child(1)), "challenge state: 1");
    EXPECT_EQ(label(*thirty.child(2)), "Target : 5");
    EXPECT_EQ(label(*object("ForTime60").child(1)), "challenge state: 3");
    EXPECT_EQ(label(*object("ForTime60").child(2)), "Target : 47.5");
    EXPECT_EQ(label(*object("ForTime90").child(2)), "Target : 15");
}

// A record that is not a number (a damaged store) shows and plays as a fresh one: a stage
// reads 0 and is seeded again at start; a target reads 0 and is shown as 0, not as "nan".
TEST_F(FlowMenusTest, AChallengeRecordThatIsNotANumberShowsAsAFreshOne) {
    // The values are written straight to the store, after startSession() and before run(), so that
    // the first frame already finds them.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    startSession();
    engine().settings().setFloat("ChanllengeState_Unit_KeyForTime30", 1);
    engine().settings().setFloat("ChanllengeState_Unit_KeyForTime60", nan);
    engine().settings().setFloat("ChanllengeState_Unit_KeyForTime90", 2);
    engine().settings().setFloat("Target_Unit_KeyForTime90", nan);
    run("wait 1.5\npress play\npress Time_GameMode\n");
    EXPECT_EQ(label(*object("ForTime60").child(1)), "challenge state: 1");
    // The stage that can't be read makes this card count as new, and no target was stored for it,
    // so it receives the seeded 10.
    EXPECT_EQ(label(*object("ForTime60").child(2)), "Target : 10");
    EXPECT_EQ(label(*object("ForTime90").child(1)), "challenge state: 2");
    // This card has a valid stage of 2, so it isn't seeded again and its unreadable target stays
    // in the store; the label must cope with it and show 0.
    EXPECT_EQ(label(*object("ForTime90").child(2)), "Target : 0");
}

TEST_F(FlowMenusTest, ComingSoonAsksForAnAdAndStaysPut) {
    play("wait 1.5\npress play\npress ComingSoon\n");
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"CanvasGameModes"}));
    EXPECT_EQ(engine().ads().interstitialRequests(), 1);
    // The press is recorded as the chosen mode even though no further screen opens.
    EXPECT_EQ(UI_ManagerFields::mode_name, "ComingSoon");
}

TEST_F(FlowMenusTest, BackButtonsStepBackThroughTheSelectionScreens) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress backbtn\n");
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"CanvasGameModes"}));
    // Continues from the mode screen, so the second press tests the next step back and not the
    // same one again.
    then("press backbtn\n");
    EXPECT_EQ(shownCanvases(), (std::vector<std::string>{"game_mainMenuCanvas"}));
}

TEST_F(FlowMenusTest, LevelButtonSetsUpTheLevelAndWritesItsRecord) {
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\n");
    const GameManager& gm = GameManager::Instance();
    // Names and counts are parallel lists, one entry per kind of candy, and the counts are held as
    // text.
    EXPECT_EQ(gm.CandyName, (std::vector<std::string>{"candy (1)"}));
    EXPECT_EQ(gm.CandyCount, (std::vector<std::string>{"3"}));
    // Levels count from 0 here, so Level1 gives 0, which is also the digit that ends its store
    // keys below.
    EXPECT_EQ(UI_ManagerFields::mode_level, 0);
    // What is left to collect starts equal to the total, with nothing picked yet.
    EXPECT_EQ(UI_ManagerFields::candy_count, 3);
    EXPECT_EQ(UI_ManagerFields::totalcandy_count, 3);
    EXPECT_EQ(UI_ManagerFields::candyPick_count, 0);
    EXPECT_FLOAT_EQ(UI_ManagerFields::selected_time, 20);
    // The share of the level's time that one second takes: 1 / 20 = 0.05 for 20 seconds.
    EXPECT_FLOAT_EQ(UI_ManagerFields::calculated_time, 1.0f / 20);
    // The slot object is found by the candy's own name, and its first child carries the count.
    GameObject& slot = object("candy (1)");
    EXPECT_EQ(slot.getComponent<UiImage>()->sprite(), "candy (1)");
    EXPECT_EQ(label(*slot.child(0)), "3");
    EXPECT_FLOAT_EQ(slot.transform().localScale().x, 0.75f);
    SettingsStore& store = engine().settings();
    // Written on entering the level, before anything has been collected or won.
    EXPECT_FLOAT_EQ(store.getFloat("Mode_LevelPlayed_Unit_KeyPlayed_Unit_KeyCandy_GameMode0"), 1);
    EXPECT_FLOAT_EQ(store.getFloat("Mode_LevelPlayed_Unit_KeyTime_Unit_KeyCandy_GameMode0"), 20);
    EXPECT_FLOAT_EQ(store.getFloat("Mode_LevelPlayed_Unit_KeyCoins_Unit_KeyCandy_GameMode0"), 33);
    EXPECT_NE(std::find(shownCanvases().begin(), shownCanvases().end(), "game_playCanvas"),
              shownCanvases().end());
}

// The button's name becomes the timer mode, and its 90 the length of the round in seconds. The
// round must start unpaused, and the way there asks for one ad, as it does for the candy levels.
TEST_F(FlowMenusTest, ChallengeButtonStartsATimedRound) {
    play("wait 1.5\npress play\npress Time_GameMode\npress ForTime90\n");
    EXPECT_EQ(UI_ManagerFields::mode_timer, "ForTime90");
    EXPECT_FLOAT_EQ(UI_ManagerFields::selected_time, 90);
    EXPECT_FALSE(UI_ManagerFields::gamepause_status);
    EXPECT_EQ(engine().ads().interstitialRequests(), 1);
}

}  // namespace
}  // namespace qp
