/*
 * Plays scripted presses through the engine's frames and checks which of them reach a behaviour on
 * a scene object. The fixture loads a scene with a recording object and a button on a canvas, and
 * installs a picker that maps pixels to that object. The recorder appends each event to the
 * fixture's journal as text, which the tests compare with what they expect.
 */
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/canvas.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/pointer_event.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class PointerRecorder : public Cloneable<PointerRecorder, Behaviour> {
  public:
    explicit PointerRecorder(std::vector<std::string>* journal) : journal_(journal) {}
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }

  private:
    void note(const char* what, const PointerEvent& e) {
        journal_->push_back(std::string(what) + " " + std::to_string(int(e.position.x)) + " " +
                            std::to_string(int(e.worldPoint.x)));
    }
    std::vector<std::string>* journal_;
};

// The collider picker stands in for the physics world: the balloon's collider covers the left
// third of the screen, and a pixel's world point is its x / 100.
class UiColliderPointerTest : public EngineTest {
  protected:
    void SetUp() override {
        scene().load([&](Scene& s) {
            balloon = &s.create("balloon");
            balloon->addComponent<PointerRecorder>(&journal);
            GameObject& hud = s.create("hud");
            hud.addComponent<Canvas>();
            GameObject& pause = s.create("pausebtn", &hud);
            // From the screen's centre (512, 300) this offset puts the button's centre at (100,
            // 550), where the picker would also return the balloon.
            pause.addComponent<UiNode>(Vec2{100, 100}).setLocalPosition({-412, 250});
            pause.addComponent<UiButton>();
        });
        engine_.ui().setColliderPicker([this](Vec2 pixel) {
            return PointerPick{pixel.x < 340 ? balloon : nullptr, {pixel.x / 100, 0, 0}};
        });
    }
    void TearDown() override {
        // The recorder points into journal, which is destroyed before the base's engine_, so an
        // empty scene is loaded first.
        scene().load([](Scene&) {});
    }

    ScriptedInput input{driver_};
    GameObject* balloon = nullptr;
    std::vector<std::string> journal;
};

TEST_F(UiColliderPointerTest, DownThenDragEveryHeldFrameThenUpGoToTheObjectPressed) {
    const auto frame = input.nextFrame();
    input.pointerDown(frame, {100, 300});
    input.pointerMove(frame + 1, {600, 300});  // off the collider: still its drag
    // The pointer is held for two frames after the press but moves only in the first, so the
    // second drag repeats its position.
    input.pointerUp(frame + 3);
    input.stepFrames(5);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"down 100 1", "drag 600 6", "drag 600 6", "up 600 6"}));
}

TEST_F(UiColliderPointerTest, APressTheUiTakesOrThatMissesTheColliderSendsNothing) {
    for (const Vec2 at : {Vec2{100, 550}, Vec2{600, 300}}) {  // on the pause button; on nothing
        const auto frame = input.nextFrame();
        input.pointerDown(frame, at);
        // Moves onto the balloon with the pointer still held: a press that began elsewhere must
        // not turn into its drag.
        input.pointerMove(frame + 1, {100, 300});
        input.pointerUp(frame + 2);
        input.stepFrames(3);
    }
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace qp
