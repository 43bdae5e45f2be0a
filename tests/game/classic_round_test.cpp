/*
 * Plays the classic scene from menu to game over through scripted taps and shots, then checks the
 * game's state, the stored best score and the picture that was drawn. Input is queued for coming
 * frames and takes effect only when frames are stepped, while drawFrame renders the current moment
 * without advancing it. Tests reach the bow through the static bowAndArrow::instance and often set
 * its score or arrow count directly to get close to the end of a round. Nearly all rounds begin
 * with a press on "startbtn", since the scene opens on its menu.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classic/bow_and_arrow.hpp"
#include "classic/rising_text.hpp"
#include "classic/rotate_arrow.hpp"
#include "classic/target_rings.hpp"
#include "platform/camera.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/line_renderer.hpp"
#include "platform/material.hpp"
#include "platform/rigidbody.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/settings_store.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "scene/classic_scene.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using State = bowAndArrow::GameStates;

// The classic scene alone on a headless engine, played through scripted input.
class ClassicTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // Statics are reset and the settings bound before the scene loads, because its start-up
        // already writes the best score. Registration has to precede loading by name.
        resetSharedState();
        PrefsManager::bind(&engine_.settings());
        engine_.registerScene(scene::kClassicScene, scene::buildClassicScene);
        engine_.loadSceneNow(scene::kClassicScene);
        input_.stepFrames(1);
        // Drawn parts must be switched on before the first render for drawFrame to have names and
        // rectangles to report.
        screen_.recordDrawnParts();
    }
    void TearDown() override { PrefsManager::bind(nullptr); }

    bowAndArrow& classic() { return *bowAndArrow::instance; }
    // Finds inactive objects too, which shown() relies on to report a hidden canvas as false. When
    // names repeat, the first one visited wins; a missing name throws and ends the test.
    GameObject& named(const std::string& name) {
        GameObject* found = nullptr;
        scene().forEachObject([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    bool shown(const std::string& canvas) { return named(canvas).activeInHierarchy(); }
    void press(const std::string& control) {
        const auto buttons = engine_.ui().pressableButtons(control);
        // Requires exactly one pressable button of that name, so a hidden or blocked control fails
        // here. ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(buttons.size(), 1u) << control;
        const Vec2 at = buttons.front()->gameObject().getComponent<UiNode>()->worldRect().centre();
        input_.tap(input_.nextFrame(), at);
        input_.stepFrames(2);
    }
    // Pixels in the units of scripted input, with y counted up from the bottom of the screen;
    // reading a rendered picture needs y flipped.
    Vec2 pixelOf(Vec3 world) {
        const Vec3 p = Camera::main(scene())->worldToScreen(world);
        return {p.x, p.y};
    }
    Vec3 bowAt() { return classic().transform().position(); }
    // A press at `pixel`, one frame of drawing, the release.
    void shoot(Vec2 pixel) {
        // Both events are queued before any frame runs, the press for the next frame and the
        // release for the one after. The two steps then play them in turn.
        input_.pointerDown(input_.nextFrame(), pixel);
        input_.pointerUp(input_.nextFrame() + 1);
        input_.stepFrames(2);
    }
    // A release with the pointer on the bow: no pull, the arrow drops to the floor wall.
    void dropArrow() { shoot(pixelOf(bowAt())); }
    // Puts the target straight ahead of the bow, its centre `d` below the arrow's line.
    void targetAhead(float d) {
        // `d` is added to the bow's height: -1 puts the centre one unit lower than the bow, 0.1
        // slightly higher. The target moves when the next arrow is nocked, so call this again
        // before each shot that must hit.
        const Vec3 bow = bowAt();
        classic().target->transform().setPosition({bow.x + 4, bow.y + d, 0});
        input_.stepFrames(1);
    }
    // Pulling three units to the left of the bow sends the arrow right, where targetAhead has put
    // the target.
    void fullDrawAhead() { shoot(pixelOf(bowAt() - Vec3{3, 0, 0})); }
    void seconds(double s) { input_.runFor(s); }
    // The frame as the player sees it now, drawn offscreen: where each part landed.
    const DrawnParts& drawFrame() {
        // The returned reference belongs to `screen_` and describes its latest render, so copy
        // what must be compared with a later frame.
        screen_.render(engine_);
        return screen_.drawnParts();
    }
    DrawnRect drawnOnce(const std::string& name) {
        // EXPECT is used since ASSERT cannot appear in a function that returns a value. With
        // nothing drawn the failure is recorded and an empty rectangle comes back; with several,
        // the first.
        const auto rects = drawFrame().of(name);
        EXPECT_EQ(rects.size(), 1u) << name;
        return rects.empty() ? DrawnRect{} : rects.front();
    }

    ScriptedInput input_{driver_};
    OffscreenRenderer screen_;
};

// --- rings -----------------------------------------------------------------------------------

TEST(ClassicRings, ScoreByHeightWithExclusiveBounds) {
    struct Case {
        float d;
        int points;
    };
    // The bands are not symmetric about the centre: 0.34 already scores 40 while -0.4 still scores
    // 50. The outermost cases, -1.48691 and 1.48557, score nothing, although -1.46 and 1.4 still
    // earn 10.
    const Case cases[] = {{0, 50},        {0.34f, 40},      {-0.4f, 50},   {0.4f, 40},
                          {-0.53f, 40},   {-0.6f, 40},      {0.6095f, 30}, {-0.9f, 30},
                          {0.95f, 20},    {-1.021649f, 20}, {1.4f, 10},    {-1.46f, 10},
                          {-1.48691f, 0}, {1.48557f, 0},    {-3, 0},       {2, 0}};
    for (const Case& c : cases) EXPECT_EQ(ringPoints(c.d), c.points) << "d = " << c.d;
}

// Read off a picture of the target at twice the screen's size: along the line where arrows
// strike, every height shows the colour of the ring that scores there. Each ring's colour is
// taken in the middle of its band; just inside and just outside every edge the drawn colour is
// nearest to the colour of the band the scoring gives for that height.
TEST_F(ClassicTest, TheDrawnRingsAreTheBandsThatScore) {
    constexpr int kFactor = 2;
    // A world unit covers 50 pixels on the screen and 100 in this picture, so the margin is 1.5 /
    // 100 = 0.015 units. It keeps the samples off the blended pixels of the edge itself.
    constexpr float kNearEdge = 1.5f / (50 * kFactor);  // a pixel and a half, in world units
    press("startbtn");
    // A bubble drifting across the target would change the sampled colours.
    classic().bubble_spawner->setActive(false);
    targetAhead(-1);
    OffscreenRenderer picture(kFactor);
    picture.render(engine_);
    const Vec3 centre = classic().target->transform().position();
    const auto colourAt = [&](float d) {
        // Screen y counts up from the bottom and picture rows count down from the top, hence 600 -
        // y before scaling: y = 350 becomes row 500.
        const Vec2 p = pixelOf(centre + Vec3{0, d, 0});
        return picture.pixel(static_cast<int>(p.x * kFactor),
                             static_cast<int>((600 - p.y) * kFactor));
    };
    // Points of each band, its colour in its middle (above the centre); 0 is just outside.
    std::vector<std::pair<int, Rgba>> bands;
    float inner = 0;
    // `below` is the height a ring's scores stay below, that is, its upper edge. Rings run from
    // the centre outwards, so each band's middle lies between the previous upper edge and its own.
    for (const TargetRing& ring : kTargetRings) {
        bands.emplace_back(ring.points, colourAt((inner + ring.below) / 2));
        inner = ring.below;
    }
    bands.emplace_back(0, colourAt(kTargetRings.back().below + 0.1f));
    // Maps a colour to the points of the closest reference colour, summing the differences of the
    // three channels. An exact match is not needed, which tolerates slight blending near an edge.
    const auto bandOf = [&](Rgba c) {
        const auto distance = [&](Rgba r) {
            return std::abs(c.r - r.r) + std::abs(c.g - r.g) + std::abs(c.b - r.b);
        };
        return std::min_element(bands.begin(), bands.end(),
                                [&](const auto& a, const auto& b) {
                                    return distance(a.second) < distance(b.second);
                                })
            ->first;
    };
    // Each reference colour has to lead back to its own points. Two bands of the same colour would
    // both resolve to the inner one, and the edge checks below would prove nothing.
    for (const auto& [points, colour] : bands) EXPECT_EQ(bandOf(colour), points) << points;
    for (const TargetRing& ring : kTargetRings) {
        for (const float edge : {ring.above, ring.below}) {
            // One sample on each side of the edge: a ring drawn larger or smaller than it scores
            // gives the wrong colour on one of them.
            for (const float d : {edge - kNearEdge, edge + kNearEdge}) {
                EXPECT_EQ(bandOf(colourAt(d)), ringPoints(d))
                    << "at " << d << ", by the edge of the " << ring.points << " ring";
            }
        }
    }
}

// --- start-up and the quiver -----------------------------------------------------------------

TEST_F(ClassicTest, StartsOnTheMenuWithTheHighScoreSeeded) {
    EXPECT_EQ(classic().gameState, State::menu);
    EXPECT_TRUE(shown("menuCanvas"));
    EXPECT_FALSE(shown("gameCanvas"));
    // A missing key could also read as 0, so its presence is checked separately from its value.
    EXPECT_TRUE(engine_.settings().hasKey("Score"));
    EXPECT_EQ(engine_.settings().getInt("Score"), 0);
    const LineRenderer& string = *classic().bowStringLinerenderer;
    ASSERT_TRUE(string.sharedMaterial());
    EXPECT_EQ(string.sharedMaterial()->name, "Materials/bowStringMaterial");
    EXPECT_EQ(string.positionCount(), 3);
}

TEST_F(ClassicTest, PlayNocksTheFirstArrowWithoutShootingIt) {
    press("startbtn");
    EXPECT_EQ(classic().gameState, State::game);
    EXPECT_EQ(classic().arrows, 20);
    EXPECT_EQ(classic().arrowText->text(), ": 20");
    ASSERT_TRUE(classic().arrow);
    EXPECT_EQ(classic().arrow->name(), "arrow");
    EXPECT_EQ(classic().arrow->parent(), &classic().gameObject());
    // The release that ends the tap on the start button must not count as the release of a drawn
    // arrow.
    EXPECT_FALSE(classic().arrowShot);
}

TEST_F(ClassicTest, WithoutBullseyesARoundHasTwentyOneShots) {
    press("startbtn");
    int shots = 0;
    // The limit of 30 ends the test if the round never does.
    while (classic().gameState == State::game && shots < 30) {
        EXPECT_EQ(classic().arrowText->text(), ": " + std::to_string(20 - shots));
        // Kept only to notice when another arrow takes its place; it is compared and never
        // dereferenced, as the arrow may be gone by then.
        GameObject* nocked = classic().arrow.get();
        dropArrow();
        ++shots;
        for (int i = 0;
             i < 200 && classic().arrow.get() == nocked && classic().gameState == State::game; ++i)
            input_.stepFrames(1);
    }
    // The counter leaves out the nocked arrow, so 20 shown plus one on the bow makes 21. The last
    // shot is taken with ": 0" on display.
    EXPECT_EQ(shots, 21);
    EXPECT_EQ(classic().gameState, State::over);
    EXPECT_TRUE(shown("gameOverCanvas"));
    EXPECT_EQ(classic().endscoreText->text(), "You shot all the arrows and scored 0 points.");
}

TEST_F(ClassicTest, ABullseyeOnTheLastArrowGivesOneMore) {
    press("startbtn");
    // An empty counter means the arrow on the bow is the last one. The bonus raises it to 1, the
    // next createArrow uses that up, and the one after finds nothing and ends the round.
    classic().arrows = 0;
    classic().setPoints(50);
    EXPECT_EQ(classic().arrows, 1);
    EXPECT_EQ(named("rt1").getComponent<TextMesh>()->text(), "Bonus arrow");
    classic().createArrow(true, classic().target.get());
    EXPECT_EQ(classic().gameState, State::game);
    EXPECT_EQ(classic().arrows, 0);
    classic().createArrow(false, nullptr);
    EXPECT_EQ(classic().gameState, State::over);
}

TEST_F(ClassicTest, AnArrowInTheGoldScoresAndTheNextFollowsAfterAPause) {
    press("startbtn");
    targetAhead(0.1f);
    const float meter = classic().accuracyMeter->fillAmount();
    GameObject* shot = classic().arrow.get();
    fullDrawAhead();
    // Long enough for the arrow to reach the target, yet short of the pause after which the next
    // is nocked.
    seconds(0.3);
    ASSERT_TRUE(shot->getComponent<rotateArrow>()->collisionOccurred);
    EXPECT_EQ(classic().score, 50);
    EXPECT_EQ(classic().arrows, 21);  // the bonus arrow
    EXPECT_FLOAT_EQ(classic().accuracyMeter->fillAmount(), meter + 0.04f);
    EXPECT_EQ(named("rt").getComponent<TextMesh>()->text(), "+50");
    EXPECT_EQ(classic().arrow.get(), shot);  // the hit shows for a moment
    const Vec3 targetBefore = classic().target->transform().position();
    seconds(0.7);
    ASSERT_NE(classic().arrow.get(), shot);
    // 20 at the start, 21 with the bonus, and back to 20 once the next arrow is taken from the
    // quiver.
    EXPECT_EQ(classic().arrows, 20);
    EXPECT_NE(classic().target->transform().position(), targetBefore);
    EXPECT_EQ(shot->parent(), classic().target.get());  // it rode along with the target
}

// The arrow stays stuck in the target after a hit; the view must not drift after it while
// the next one is aimed.
TEST_F(ClassicTest, AfterAHitTheBowStaysPutOnScreenWhileTheNextIsAimed) {
    const auto bowOnScreen = [&] { return drawnOnce("bow").centre(); };
    press("startbtn");
    const Vec2 home = bowOnScreen();
    targetAhead(0.1f);
    GameObject* shot = classic().arrow.get();
    fullDrawAhead();
    seconds(1);
    ASSERT_NE(classic().arrow.get(), shot) << "the next arrow is nocked";
    ASSERT_EQ(shot->parent(), classic().target.get()) << "the last one stuck in the target";
    // Ten samples over nine tenths of a second, each held against the position before the shot, so
    // a slow drift shows up as well as a jump.
    for (int step = 0; step < 10; ++step) {
        const Vec2 at = bowOnScreen();
        EXPECT_NEAR(at.x, home.x, 0.01f) << "at " << step * 0.1 << " s";
        EXPECT_NEAR(at.y, home.y, 0.01f) << "at " << step * 0.1 << " s";
        seconds(0.1);
    }
}

TEST_F(ClassicTest, TheDrawnScoreIsTheScoreAfterEveryHit) {
    press("startbtn");
    classic().bubble_spawner->setActive(false);
    struct Shot {
        float below;  // the target's centre under the arrow's line
        int points;
    };
    // The running total is 50, 70, 120 and 160, so both the drawn text and the score have to
    // accumulate instead of showing the last hit.
    int expected = 0;
    for (const Shot& shot : {Shot{0.1f, 50}, Shot{-1.2f, 20}, Shot{0.1f, 50}, Shot{-0.5f, 40}}) {
        targetAhead(shot.below);
        fullDrawAhead();
        seconds(0.3);
        expected += shot.points;
        ASSERT_EQ(classic().score, expected);
        EXPECT_EQ(drawFrame().shownBy("scoreText"),
                  std::vector<std::string>{std::to_string(expected)});
        // Together with the 0.3 s above this gives the next arrow time to be nocked; without it
        // the following shot would have nothing to loose.
        seconds(0.8);
    }
}

TEST_F(ClassicTest, AtTheEndTheBowRestsUprightAsItStarted) {
    press("startbtn");
    const DrawnRect upright = drawnOnce("bow");
    // Makes the arrow already on the bow the last, so the round ends as soon as it has landed.
    classic().arrows = 0;
    shoot(pixelOf(bowAt() + Vec3{-2, -2, 0}));  // a steep last shot
    seconds(3);
    ASSERT_EQ(classic().gameState, State::over);
    // A tilted bow fills a rectangle of another size, and one left out of place has a different
    // corner, so size and position are both compared.
    const DrawnRect rest = drawnOnce("bow");
    EXPECT_NEAR(rest.width(), upright.width(), 0.5f);
    EXPECT_NEAR(rest.height(), upright.height(), 0.5f);
    EXPECT_NEAR(rest.left, upright.left, 0.5f);
    EXPECT_NEAR(rest.top, upright.top, 0.5f);
}

// The points of a hit rise over the dark target: white glyphs in a pink rim read on it.
TEST_F(ClassicTest, TheFloatingPointsReadOverTheTarget) {
    press("startbtn");
    classic().bubble_spawner->setActive(false);
    targetAhead(0.1f);
    fullDrawAhead();
    seconds(0.3);
    const DrawnRect text = drawnOnce("rt");
    // This renders again, and the pixels below are read from that render. No frame is stepped in
    // between, so the rectangle taken before still fits the text.
    ASSERT_EQ(drawFrame().shownBy("rt"), std::vector<std::string>{"+50"});
    int white = 0, rim = 0;
    for (int x = static_cast<int>(text.left); x < static_cast<int>(text.right); ++x) {
        for (int y = static_cast<int>(text.top); y < static_cast<int>(text.bottom); ++y) {
            const Rgba c = screen_.pixel(x, y);
            // Each condition adds 0 or 1, so the sums count pixels: nearly white ones for the
            // glyphs and strong red with little green for the rim.
            white += c.r > 230 && c.g > 230 && c.b > 230;
            rim += c.r > 150 && c.g < 90 && c.b > 60 && c.b < 160;
        }
    }
    EXPECT_GT(white, 30);
    EXPECT_GT(rim, 30);
}

TEST_F(ClassicTest, TheBonusArrowTextRisesClearOfTheBow) {
    press("startbtn");
    // Awards a bullseye directly, which raises the text without an arrow in flight to disturb the
    // bow.
    classic().setPoints(50);
    for (int step = 0; step < 4; ++step) {
        const DrawnRect bow = drawnOnce("bow");
        const DrawnRect text = drawnOnce("rt1");
        EXPECT_EQ(drawFrame().shownBy("rt1"), std::vector<std::string>{"Bonus arrow"});
        // Drawn rectangles measure y downwards from the top, so a smaller bottom means the text is
        // higher up.
        EXPECT_LT(text.bottom, bow.top) << "above the bow at " << step * 0.3 << " s";
        EXPECT_GE(text.left, 0) << "on the screen";
        seconds(0.3);
    }
}

// Where the art's dashed line runs inside a panel, as a share of the panel's width and height.
struct DashedLine {
    const char* sprite;
    float x, y;
};
constexpr DashedLine kSmallPanelLine{"panel_small", 30.0f / 400, 30.0f / 260};
constexpr DashedLine kPanelLine{"panel", 32.0f / 600, 32.0f / 394};

std::string text(const DrawnRect& r) {
    return std::string("(")
        .append(std::to_string(r.left))
        .append(", ")
        .append(std::to_string(r.top))
        .append(")-(")
        .append(std::to_string(r.right))
        .append(", ")
        .append(std::to_string(r.bottom))
        .append(")");
}

// Shared edges count as inside, so a text may touch the dashed line but not cross it.
bool inside(const DrawnRect& inner, const DrawnRect& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}
// Rectangles that merely touch do not overlap: one ending at x = 100 and another starting there
// are clear of each other.
bool overlap(const DrawnRect& a, const DrawnRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The texts of a panel and its button stay inside the dashed line, and no text runs under
// the button or into another text.
void expectTidyPanel(const DrawnParts& frame, const DashedLine& line,
                     std::initializer_list<const char*> texts, const char* button) {
    std::vector<DrawnRect> all;
    const auto panels = frame.of("panel");
    ASSERT_FALSE(panels.empty());
    const DrawnRect panel = panels.back();
    const float dx = panel.width() * line.x, dy = panel.height() * line.y;
    const DrawnRect dashed{panel.left + dx, panel.top + dy, panel.right - dx, panel.bottom - dy};
    // at(0) throws if the button was not drawn, so the rest of the check never runs against a
    // made-up rectangle.
    const DrawnRect press = frame.of(button).at(0);
    EXPECT_TRUE(inside(press, dashed)) << button << " " << text(press) << " in " << text(dashed);
    for (const char* label : texts) {
        const auto drawn = frame.of(label);
        EXPECT_FALSE(drawn.empty()) << label;
        // A name can be drawn more than once, as with several lines of instructions, and each of
        // its rectangles is checked.
        for (const DrawnRect& r : drawn) {
            EXPECT_TRUE(inside(r, dashed))
                << label << " " << text(r) << " inside the dashed line " << text(dashed);
            EXPECT_FALSE(overlap(r, press))
                << label << " " << text(r) << " clear of " << button << " " << text(press);
            for (const DrawnRect& other : all)
                EXPECT_FALSE(overlap(r, other)) << label << " " << text(r) << " on " << text(other);
            // Added only after its own comparisons, so a text is not compared with itself and each
            // pair is looked at once.
            all.push_back(r);
        }
    }
}

TEST_F(ClassicTest, ThePanelsKeepTheirTextsInsideTheirBordersAndClearOfTheirButtons) {
    press("instructionsbtn");
    expectTidyPanel(drawFrame(), kPanelLine, {"heading", "line"}, "hideinstructionsbtn");
    press("hideinstructionsbtn");
    press("startbtn");
    // 485 beats the stored 0, so the button on the game-over panel leads to the high-score screen
    // instead of straight to the menu. It also puts a three-digit number into the texts.
    classic().score = 485;
    classic().arrows = 0;
    dropArrow();
    seconds(1.5);
    ASSERT_TRUE(shown("gameOverCanvas"));
    expectTidyPanel(drawFrame(), kSmallPanelLine, {"heading", "endscoreText"}, "checkhighscorebtn");
    press("checkhighscorebtn");
    ASSERT_TRUE(shown("highscoreCanvas"));
    ASSERT_TRUE(classic().newHighText->enabled());
    expectTidyPanel(drawFrame(), kPanelLine,
                    {"heading", "actualHighscoreText", "newHighscoreText", "newHighText"},
                    "hidehighscorebtn");
}

TEST_F(ClassicTest, AnArrowOnTheWallAsksTheClassicBowForTheNext) {
    press("startbtn");
    GameObject* first = classic().arrow.get();
    dropArrow();
    seconds(1.5);
    EXPECT_NE(classic().arrow.get(), first);
    // Landing on the wall costs the arrow and nothing more: one is taken from the counter's 20 for
    // the next, with no bonus.
    EXPECT_EQ(classic().arrows, 19);
    EXPECT_FALSE(classic().arrowShot);
}

TEST_F(ClassicTest, ATapOnAControlNeverLoosesAnArrow) {
    press("startbtn");
    // A Ref turns false when its object is destroyed, so the assertion below can tell a surviving
    // arrow from a lost one.
    Ref<GameObject> nocked(classic().arrow.get());
    press("menubtn");
    EXPECT_EQ(classic().gameState, State::menu);
    ASSERT_TRUE(nocked);
    // An arrow gets its Rigidbody when it is shot, so the lack of one shows that it is still on
    // the bow.
    EXPECT_FALSE(nocked->getComponent<Rigidbody>()) << "the tap on the menu control shot it";
    press("startbtn");
    input_.stepFrames(5);
    EXPECT_FALSE(classic().arrowShot);
    ASSERT_TRUE(classic().arrow);
    EXPECT_FALSE(classic().arrow->getComponent<Rigidbody>());
    EXPECT_EQ(classic().arrows, 20);
}

// --- high score ------------------------------------------------------------------------------

TEST_F(ClassicTest, OnlyAScoreAboveTheBestIsStoredAndOnlyOnLeavingTheScreen) {
    struct Case {
        int stored;
        int score;
        bool newBest;
    };
    // An equal score is not a new best: 30 against 30 goes back to the menu, as does 29, and only
    // 45 opens the high-score screen.
    for (const Case c : {Case{30, 30, false}, Case{30, 29, false}, Case{30, 45, true}}) {
        engine_.settings().setInt("Score", c.stored);
        classic().score = c.score;
        classic().gameOverCanvas->setActive(true);
        classic().checkHighScore();
        EXPECT_FALSE(shown("gameOverCanvas"));
        EXPECT_EQ(shown("highscoreCanvas"), c.newBest) << c.score;
        EXPECT_EQ(shown("menuCanvas"), !c.newBest) << c.score;
        // checkHighScore only compares and displays; even the new best leaves the old value stored
        // until the screen is closed.
        EXPECT_EQ(engine_.settings().getInt("Score"), c.stored);
        if (!c.newBest) continue;
        EXPECT_EQ(classic().actualHighscoreText->text(), "Actual Hiscore: 30 points");
        EXPECT_EQ(classic().newHighscoreText->text(), "Your Score: 45 points");
        EXPECT_TRUE(classic().newHighText->enabled());
        press("hidehighscorebtn");
        EXPECT_EQ(engine_.settings().getInt("Score"), 45);
        EXPECT_TRUE(shown("menuCanvas"));
        EXPECT_FALSE(shown("highscoreCanvas"));
    }
}

// --- decisions: bubbles and the time bar -----------------------------------------------------

TEST_F(ClassicTest, BubblesRiseDuringARoundAndStopWithTheQuiver) {
    press("startbtn");
    seconds(3);
    GameObject& live = named("Instantiate_Bubbles");
    ASSERT_GT(live.childCount(), 0);
    EXPECT_GT(live.child(0)->getComponent<Rigidbody>()->velocity().y, 0);
    classic().arrows = 0;
    // With no arrows left this call ends the round and the bubble supply; the 15 s that follow let
    // those already rising leave the play area.
    classic().createArrow(false, nullptr);
    seconds(15);
    EXPECT_EQ(live.childCount(), 0);
}

TEST_F(ClassicTest, TheTimeBarDrainsFromTheStartAndEndsNothing) {
    press("startbtn");
    seconds(10);
    // Eleven steps in ten seconds, one at the start and one each second after: 1 - 11 * 0.016 =
    // 0.824.
    EXPECT_NEAR(classic().timebar->fillAmount(), 1 - 11 * 0.016f, 1e-4f);
    // At 0.016 a step the bar is empty after 63 steps, well within these 70 s. It must then stay
    // at exactly 0, and the round goes on.
    seconds(60);
    EXPECT_EQ(classic().timebar->fillAmount(), 0);
    EXPECT_EQ(classic().gameState, State::game);
}

// --- popping and power-ups ------------------------------------------------------------------

class ClassicPoppingTest : public ClassicTest {
  protected:
    // A live bubble carrying `cargo`, popped at once.
    GameObject& pop(const std::string& cargo, const char* tag) {
        // Mimics what the spawner leaves behind, a bubble with its cargo as a child. The returned
        // item can outlive the pop because popBubble gives candies and power-ups a new parent.
        GameObject& bubble = scene().create("bubble", &named("Instantiate_Bubbles"));
        bubble.setTag("bubble");
        GameObject& item = scene().create(cargo, &bubble);
        item.setTag(tag);
        classic().popBubble(&bubble);
        return item;
    }
    // Unlike the bubbles from pop(), this one has a Rigidbody and is never popped, so its mass and
    // drag show what a slow-down does to live bubbles.
    GameObject& bubbleToSlow() {
        GameObject& bubble = scene().create("slowed", &named("Instantiate_Bubbles"));
        bubble.addComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
        return bubble;
    }
};

TEST_F(ClassicPoppingTest, CandiesScoreAtOnceAndCoinsPayTheRound) {
    press("startbtn");
    GameObject& candy = pop("candy (3)", "candies");
    EXPECT_EQ(candy.tag(), "Droped");
    EXPECT_EQ(candy.parent(), &named("Poped_Bubble"));
    EXPECT_EQ(classic().scoreText->text(), "5");
    pop("coin_package", "coins");
    // One coin package pays three coins and leaves the 5 points from the candy unchanged.
    EXPECT_EQ(bowAndArrow::no_coins, 3);
    EXPECT_EQ(classic().coinText->text(), "3");
    EXPECT_EQ(classic().scoreText->text(), "5");
}

TEST_F(ClassicPoppingTest, PowerUpsLastTheirTimeAndTheOldestGoesFirst) {
    press("startbtn");
    struct Case {
        const char* name;
        double life;
    };
    for (const Case c : {Case{"power_up (1)", 3}, Case{"power_up (4)", 8}}) {
        Ref<GameObject> item(pop(c.name, "power_up"));
        EXPECT_EQ(item->parent(), &named("Port_PowerUp"));
        // The item is checked 0.1 s before its time is up and again 0.1 s after: at 2.9 and 3.1 s
        // for the first, 7.9 and 8.1 s for the second.
        seconds(c.life - 0.1);
        EXPECT_TRUE(item) << c.name;
        seconds(0.2);
        EXPECT_FALSE(item) << c.name;
    }
    // Created before the slow-down is caught, so that there is a live body for it to act on: its
    // mass goes from 1 to 5 and back.
    Rigidbody& slowed = *bubbleToSlow().getComponent<Rigidbody>();
    Ref<GameObject> slowDown(pop("power_up (4)", "power_up"));
    EXPECT_EQ(slowed.mass(), 5);
    EXPECT_EQ(named("slowDown").getComponent<UiImage>()->color().a, 1);
    Ref<GameObject> bomb(pop("power_up (1)", "power_up"));
    // Each power-up starts its own timer, but a timer that runs out removes whichever was caught
    // first. The 3 s one therefore ends the slow-down, and the 8 s one, reached 5 s later, ends
    // the bomb.
    seconds(3.1);  // the bomb's stop takes the slow-down, caught first, and its weight
    EXPECT_FALSE(slowDown);
    EXPECT_TRUE(bomb);
    EXPECT_EQ(slowed.mass(), 1);
    EXPECT_EQ(slowed.drag(), 0);
    EXPECT_EQ(named("slowDown").getComponent<UiImage>()->color().a, 0);
    seconds(5);  // the slow-down's own stop takes the bomb
    EXPECT_FALSE(bomb);
}

// --- floating text ---------------------------------------------------------------------------

TEST_F(ClassicTest, FloatingTextRisesAndIsGoneAfterTwoSeconds) {
    GameObject& text = scene().instantiate(*classic().risingText);
    text.setActive(true);
    text.transform().setPosition({0, 0, 0});
    // If these values were kept, the height and lifetime checked below would not come out. The
    // frame stepped next lets the text start up with its defaults.
    text.getComponent<RisingText>()->setup(7, 0.1f, 9);  // replaced by the defaults
    input_.stepFrames(1);
    Ref<GameObject> alive(text);
    seconds(1.9);
    ASSERT_TRUE(alive);
    // The text climbs one unit per second, so 1.9 s gives 1.9 units; the tolerance absorbs the
    // extra frame. By 2.1 s it has passed its two seconds and is destroyed.
    EXPECT_NEAR(alive->transform().position().y, 1.9f, 0.05f);
    seconds(0.2);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace qp
