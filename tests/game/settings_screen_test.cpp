/*
 * Presses the controls of the settings screen and follows each change to where it should show: the
 * JSON file, the engine's options, the sounds playing, or the round itself. The fixture supplies
 * readers for the file, the audible clips and the button labels. One parameterised test covers
 * saving and reading back; the others walk from the menu or a paused round through the screen and
 * then check pausing, motion and the aim guide in play.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "archery/arrow_controller.hpp"
#include "archery/cam_movement.hpp"
#include "flow/exit_dialog.hpp"
#include "platform/audio_system.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/player_options.hpp"
#include "platform/render_list.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"
#include "state/shared_state.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

constexpr const char* kSettingsFromMenu = "wait 1.5\npress menusettingsbtn\n";
constexpr const char* kRound =
    "wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n";

class SettingsTest : public test::SessionTest {
  protected:
    // The base fixture's data_ already exists when this body runs, so the path can be built from
    // it here.
    SettingsTest() { settingsFile_ = data_.path() / "settings.json"; }
    nlohmann::json savedFile() {
        std::ifstream in(settingsFile_);
        // With exceptions turned off, a missing or broken file gives a discarded value instead of
        // a throw; callers check is_object() before they read keys.
        return nlohmann::json::parse(in, nullptr, false);
    }
    const PlayerOptions& options() { return engine().options().get(); }
    const SilentAudio& audio() {
        // A cast to a reference throws if the engine runs on another backend, so these tests need
        // the silent one.
        return dynamic_cast<const SilentAudio&>(engine().audio().backend());
    }
    // Gives -1 for a clip that is not sounding, which keeps it apart from one that sounds at
    // volume 0.
    float heard(const std::string& clip) {
        for (const PlayedSound& s : audio().sounding())
            if (s.clip == clip) return s.volume;
        return -1;
    }
    std::string shownText(const char* button) {
        const GameObject& b = object(button);
        // The label is taken to be the button's last child, so the button needs at least one child
        // and nothing may be added after the label.
        return b.child(b.childCount() - 1)->getComponent<UiText>()->text();
    }
};

struct SavedCase {
    const char* presses;
    const char* key;
    nlohmann::json saved;
};

// SettingsTest already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second base.
class SettingSavedTest : public SettingsTest, public ::testing::WithParamInterface<SavedCase> {};

// Saved in the file at once, without leaving the screen or the game.
TEST_P(SettingSavedTest, IsSavedTheMomentItIsPressed) {
    play(std::string(kSettingsFromMenu) + GetParam().presses);
    const nlohmann::json file = savedFile();
    ASSERT_TRUE(file.is_object()) << "written at once";
    // JSON numbers compare exactly. 0.9f widens to about 0.89999998 as a double, so the file must
    // hold the float's own value and not a plain 0.9.
    EXPECT_EQ(file.at(GetParam().key), GetParam().saved) << GetParam().key;
    endSession();
    startSession();
    // at() throws on a missing key, so a save has to write both of these settings even when the
    // press changed another one.
    EXPECT_EQ(nlohmann::json(options().musicVolume), file.at("music_volume"))
        << "read back by the next run";
    EXPECT_EQ(options().aimGuide, file.at("aim_guide").get<bool>());
}

// Volumes start at 1 and move by a tenth: one press down gives 0.9, two give 0.8, and down then up
// returns to 1. Each switch is expected to hold the opposite of its default, so a save that wrote
// only defaults would fail.
INSTANTIATE_TEST_SUITE_P(
    Controls, SettingSavedTest,
    ::testing::Values(SavedCase{"press musicdownbtn\n", "music_volume", 0.9f},
                      SavedCase{"press musicdownbtn\npress musicupbtn\n", "music_volume", 1.0f},
                      SavedCase{"press effectsdownbtn\npress effectsdownbtn\n", "effects_volume",
                                0.8f},
                      SavedCase{"press fullscreenbtn\n", "fullscreen", true},
                      SavedCase{"press focuspausebtn\n", "pause_on_focus_loss", false},
                      SavedCase{"press aimguidebtn\n", "aim_guide", true},
                      SavedCase{"press reducedmotionbtn\n", "reduced_motion", true}));

TEST_F(SettingsTest, TheScreenShowsWhatIsSetAndTheVolumesStopAtTheirEnds) {
    play(std::string(kSettingsFromMenu) + "press aimguidebtn\n");
    EXPECT_EQ(shownText("aimguidebtn"), "On");
    EXPECT_EQ(shownText("reducedmotionbtn"), "Off");
    EXPECT_EQ(shownText("focuspausebtn"), "On") << "on until the player turns it off";
    // Ten presses take the volume from 1 to 0; the two extra ones would push it below zero if it
    // did not stop there.
    for (int i = 0; i < 12; ++i) then("press effectsdownbtn\n");
    EXPECT_EQ(options().effectsVolume, 0);
    EXPECT_EQ(object("effectsvolume").getComponent<UiImage>()->fillAmount(), 0);
    // The music bar is still full, so the effects presses have not touched the other volume.
    EXPECT_EQ(object("musicvolume").getComponent<UiImage>()->fillAmount(), 1);
}

TEST_F(SettingsTest, MusicAndEffectsAreHeardAtTheirOwnVolumesAtOnce) {
    play("wait 1.5\npress play\npress backbtn\n");
    // A copy, because later presses add to the list of played sounds and a reference into it might
    // not last. Both starting volumes serve as the base for the ratios below: five presses down
    // leave 0.5 of the tune, three leave 0.7 of the click.
    const PlayedSound click = audio().played().back();
    const float tune = heard("music_loop");
    ASSERT_GT(tune, 0);
    then("press menusettingsbtn\n");
    for (int i = 0; i < 5; ++i) then("press musicdownbtn\n");
    EXPECT_NEAR(heard("music_loop"), tune * 0.5f, 1e-4) << "the tune already playing";
    then("press effectsdownbtn\npress effectsdownbtn\npress effectsdownbtn\n");
    then("press closesettingsbtn\npress play\n");
    // The last sound must be the same clip as the first click, or comparing their volumes would
    // prove nothing.
    EXPECT_EQ(audio().played().back().clip, click.clip);
    EXPECT_NEAR(audio().played().back().volume, click.volume * 0.7f, 1e-4);
    EXPECT_NEAR(heard("music_loop"), tune * 0.5f, 1e-4) << "the tune is not an effect";
}

TEST_F(SettingsTest, ThePausePanelOpensItAndClosingGoesBackToThePausedRound) {
    play(std::string(kRound) + "press pausebtn\npress pausesettingsbtn\n");
    EXPECT_TRUE(object("SettingsCanvas").activeSelf());
    // Escape may close only the top layer: the settings go, while the panel under them and the
    // pause stay.
    then("key escape\n");
    EXPECT_FALSE(object("SettingsCanvas").activeSelf());
    EXPECT_TRUE(object("GamePlay_PausePanel").activeSelf());
    EXPECT_TRUE(UI_ManagerFields::gamepause_status);
}

TEST_F(SettingsTest, LosingFocusPausesTheRoundOnlyWhileThatIsOn) {
    // Focus is back when the check runs, so this also shows that regaining it does not resume the
    // round.
    play(std::string(kRound) + "focus lost\nfocus gained\n");
    EXPECT_TRUE(UI_ManagerFields::gamepause_status);
    // The round is resumed before focus is lost the second time; if it were still paused, the last
    // check could not tell whether the setting had worked.
    then(
        "press pauseresumebtn\npress pausebtn\npress pausesettingsbtn\npress focuspausebtn\n"
        "press closesettingsbtn\npress pauseresumebtn\nfocus lost\nfocus gained\n");
    EXPECT_FALSE(UI_ManagerFields::gamepause_status);
}

TEST_F(SettingsTest, ReducedMotionKeepsTheViewStillTheSparklesLitAndTheDialogUnslid) {
    play(std::string(kSettingsFromMenu) +
         "press reducedmotionbtn\npress closesettingsbtn\nwait 2\n");
    std::vector<Color> sparkles;
    // The two seconds before this give a fading sparkle time to dim. Hidden ones are left out, and
    // the list must not be empty or the loop would pass unchecked.
    engine().scene().forEachObject([&](GameObject& o) {
        if (o.name() == "sparkle" && o.activeInHierarchy())
            sparkles.push_back(o.getComponent<UiImage>()->color());
    });
    ASSERT_FALSE(sparkles.empty());
    for (const Color& c : sparkles) EXPECT_EQ(c.a, 1) << "no sparkle goes dark";
    // No wait follows the key, so a dialog that slid in would be caught short of its place.
    then("key back\n");
    EXPECT_EQ(object("exitDialog").transform().localPosition(), ExitDialog::kOpenPlace)
        << "in place at once";
    // The second press puts the dialog away so that the play button can be pressed again.
    then("key back\n");
    then(std::string("wait 0.1\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n") +
         "key-down space\nwait 1\nkey-up space\nwait 0.3\n");
    EXPECT_EQ(object("Main Camera").transform().position(), camMovement::kHome)
        << "the view stays home while the arrow flies";
}

// The guide is read back from what is drawn: the dots the world shows, against the places the
// arrow then passes through step by step.
TEST_F(SettingsTest, TheAimGuidesDotsLieOnThePathTheArrowFlies) {
    // The bow is turned first so that the guide is tested away from the starting aim, and the draw
    // is still held when the dots are read.
    play(std::string(kSettingsFromMenu) + "press aimguidebtn\npress closesettingsbtn\n" +
         "wait 0.1\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n" +
         "key-down left\nwait 0.4\nkey-up left\nkey-down space\nwait 1.2\n");
    std::vector<Vec3> dots;
    // Positions are copied while the guide is up, as it is hidden after the release. The drawing
    // order is taken as the order along the path, from the bow outwards.
    for (const Drawable& d : collectDrawables(engine().scene()))
        if (const auto* const* sprite = std::get_if<const SpriteRenderer*>(&d.what))
            if ((*sprite)->gameObject().name() == "aim_dot")
                dots.push_back((*sprite)->gameObject().transform().position());
    ASSERT_GE(dots.size(), 10u);
    EXPECT_GT(dots.back().x - dots.front().x, 3) << "the dots reach out along the shot";

    then("key-up space\n");
    auto& bow = *object("gameManager").getComponent<ArrowController>();
    // A Ref turns false once its object is gone, which is why the loop below tests it again after
    // every step.
    const Ref<GameObject> arrow = bow.arrow;
    ASSERT_TRUE(arrow);
    EXPECT_FALSE(object("AimGuide").activeSelf()) << "gone once the arrow flies";
    // Every place the arrow reaches while the dots run lies on the line through them.
    const auto distanceToGuide = [&](Vec3 p) {
        float best = 1e9f;
        for (std::size_t i = 0; i + 1 < dots.size(); ++i) {
            const Vec3 a = dots[i], b = dots[i + 1];
            // t is how far along the segment the nearest point lies, held between its ends. For a
            // = (0,0), b = (2,0) and p = (1,0.01), t is 2 / 4 = 0.5, the nearest point is (1,0)
            // and the distance 0.01. Neighbouring dots must lie apart, or the divisor would be
            // zero.
            const float t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                                           ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)),
                                       0.0f, 1.0f);
            best = std::min(
                best, std::hypot(p.x - (a.x + t * (b.x - a.x)), p.y - (a.y + t * (b.y - a.y))));
        }
        return best;
    };
    int checked = 0;
    while (arrow && arrow->transform().position().x < dots.back().x && checked < 60) {
        then("wait 0.016\n");
        if (!arrow) break;
        // Places short of the first dot have no segment to be measured against, so they are
        // neither checked nor counted.
        if (arrow->transform().position().x < dots.front().x) continue;
        EXPECT_LT(distanceToGuide(arrow->transform().position()), 0.02f) << "frame " << checked;
        ++checked;
    }
    // Without a least number of places, an arrow that vanished early would pass with hardly a
    // check made.
    EXPECT_GE(checked, 8) << "the arrow is seen along the whole guide";
}

}  // namespace
}  // namespace qp
