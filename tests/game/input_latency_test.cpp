/*
 * Puts pointer events into the engine's input by hand, ticks one frame at a time and checks that
 * the bow or a menu button has already reacted. A script first brings the session to the right
 * screen; from there the tests own the frames, because a scripted wait could hide a reaction that
 * came a frame late. The bow tests watch the flags of ArrowController and the arrow object itself,
 * and the button test watches which canvases are shown.
 */
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "archery/arrow_controller.hpp"
#include "platform/camera.hpp"
#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/rigidbody.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

using test::SessionTest;

constexpr double kFrame = 1.0 / 60;
constexpr const char* kIntoRound =
    "wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 1.5\n";

// Input goes in as a window's event pump leaves it, before the frame that reads it, and each
// check looks right after that one frame: nothing may wait for a later one.
class InputLatencyTest : public SessionTest {
  protected:
    void frame() { engine().tick(kFrame); }
    Input& input() { return engine().input(); }

    // Dereferences the lookup unchecked, so call it after the script has entered the round.
    ArrowController& bow() { return *object("gameManager").getComponent<ArrowController>(); }
    // Two world units left of the bow, turned into pixels because pointer events are given in
    // pixels. Going through the camera keeps the spot right if the view or the bow's place
    // changes.
    Vec2 behindTheBow() {
        const Vec3 at = bow().bow->transform().position() + Vec3{-2, 0, 0};
        const Vec3 pixel = Camera::main(engine().scene())->worldToScreen(at);
        return {pixel.x, pixel.y};
    }
    float nockedArrowX() { return bow().arrow->transform().localPosition().x; }

    // Insists on exactly one match, since with none or several the click would have no clear
    // target. It throws because an ASSERT macro needs a function that returns void.
    Vec2 buttonCentre(const std::string& name) {
        const std::vector<UiButton*> buttons = engine().ui().pressableButtons(name);
        if (buttons.size() != 1) throw std::runtime_error("no single button " + name);
        return buttons.front()->gameObject().getComponent<UiNode>()->worldRect().centre();
    }
    bool shown(const std::string& canvas) {
        const std::vector<Canvas*> canvases = engine().ui().shownCanvases();
        return std::any_of(canvases.begin(), canvases.end(),
                           [&](Canvas* c) { return c->gameObject().name() == canvas; });
    }
};

TEST_F(InputLatencyTest, TheStringIsDrawnInTheFrameThePressArrives) {
    ASSERT_NO_FATAL_FAILURE(play(kIntoRound));
    ASSERT_TRUE(bow().bow && bow().arrow);
    ASSERT_TRUE(ArrowController::arrowSettled);
    // Read before the press, as the draw moves the arrow towards smaller x and the check below
    // compares against this value.
    const float rest = nockedArrowX();
    input().pointerDown(behindTheBow());
    frame();
    EXPECT_TRUE(ArrowController::arrowPrepared);
    EXPECT_LT(nockedArrowX(), rest);
}

TEST_F(InputLatencyTest, TheArrowIsLoosedInTheFrameTheReleaseArrives) {
    ASSERT_NO_FATAL_FAILURE(play(kIntoRound));
    ASSERT_TRUE(bow().bow && bow().arrow);
    input().pointerDown(behindTheBow());
    // Ten frames of drawing, about 0.17 seconds, with the pointer held. The assertion after them
    // shows that holding alone does not shoot.
    for (int i = 0; i < 10; ++i) frame();
    ASSERT_FALSE(ArrowController::arrowShot);
    // Taken before the release, so the checks follow this very arrow whatever the bow's own field
    // holds after the shot.
    Ref<GameObject> arrow = bow().arrow;
    input().pointerUp();
    frame();
    EXPECT_TRUE(ArrowController::arrowShot);
    EXPECT_EQ(arrow->parent(), &object("Shot_Arrows")) << "off the bow, into the world";
    EXPECT_GT(arrow->getComponent<Rigidbody>()->velocity().x, 0);
}

// A quick tap, down and up before one frame, is a whole shot in that frame.
TEST_F(InputLatencyTest, APressAndReleaseBeforeOneFrameShootInThatFrame) {
    ASSERT_NO_FATAL_FAILURE(play(kIntoRound));
    ASSERT_TRUE(bow().bow && bow().arrow);
    input().pointerDown(behindTheBow());
    input().pointerUp();
    frame();
    EXPECT_TRUE(ArrowController::arrowShot);
    EXPECT_FALSE(ArrowController::arrowSettled);
}

// The name becomes part of the test's name, where googletest accepts letters, digits and
// underscores. PrintTo makes failures show that name and not the raw bytes.
struct Click {
    const char* name;
    bool releasedInThePressFrame;
    friend void PrintTo(const Click& click, std::ostream* out) { *out << click.name; }
};

class InputLatencyClickTest : public InputLatencyTest,
                              public ::testing::WithParamInterface<Click> {};

// A click acts in the frame of its release, not before it and not after it.
TEST_P(InputLatencyClickTest, AButtonActsInTheFrameItsReleaseArrives) {
    ASSERT_NO_FATAL_FAILURE(play("wait 1.5\n"));
    ASSERT_TRUE(shown("game_mainMenuCanvas"));
    input().pointerDown(buttonCentre("play"));
    // For the slower click, a frame passes with the button still down, and the menu must not have
    // changed yet. The tap skips this, so its press and release reach the same frame.
    if (!GetParam().releasedInThePressFrame) {
        frame();
        EXPECT_TRUE(shown("game_mainMenuCanvas"));
        EXPECT_FALSE(shown("CanvasGameModes"));
    }
    input().pointerUp();
    frame();
    EXPECT_FALSE(shown("game_mainMenuCanvas"));
    EXPECT_TRUE(shown("CanvasGameModes"));
}

INSTANTIATE_TEST_SUITE_P(Clicks, InputLatencyClickTest,
                         ::testing::Values(Click{"tap", true}, Click{"press_then_release", false}),
                         [](const auto& click) { return std::string(click.param.name); });

}  // namespace
}  // namespace qp
