/*
 * Checks how Input turns raw pointer, touch and back key events into per-frame state, and how
 * ScriptedInput delivers events to chosen frames of a running engine. The InputTest cases feed an
 * Input by hand and call endFrame themselves, reading the flags before each call because the edges
 * are gone after it. The scripted case lets the engine run the frames, and a behaviour in the
 * scene notes the frame count at which each input was visible.
 */
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/input.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

struct PointerFlags {
    bool held, pressed, released;
    friend bool operator==(const PointerFlags&, const PointerFlags&) = default;
};

// Reads the three flags together, so that one comparison also catches a flag that should have
// stayed false.
PointerFlags flagsOf(const Input& in) {
    return {in.pointerHeld(), in.pointerPressed(), in.pointerReleased()};
}

TEST(InputTest, PointerFlagsFollowAHoldFrameByFrame) {
    Input in;
    in.pointerDown({10, 20});
    EXPECT_EQ(flagsOf(in), (PointerFlags{true, true, false}));
    in.endFrame();
    in.pointerDown({10, 20});  // a repeated down changes nothing
    EXPECT_EQ(flagsOf(in), (PointerFlags{true, false, false}));
    in.endFrame();
    in.pointerMove({30, 40});
    in.pointerUp();
    EXPECT_EQ(flagsOf(in), (PointerFlags{false, false, true}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{30, 40}));
    in.endFrame();
    EXPECT_EQ(flagsOf(in), (PointerFlags{false, false, false}));
}

TEST(InputTest, APressAndReleaseWithinOneFrameAreBothSeen) {
    Input in;
    in.pointerDown({5, 6});
    in.pointerUp();
    // Held is still true although the pointer is already up: code that only looks at held would
    // otherwise miss a click shorter than a frame. The edge list keeps the order, down before up.
    EXPECT_EQ(flagsOf(in), (PointerFlags{true, true, true}));
    ASSERT_EQ(in.pointerEdges().size(), 2u);
    EXPECT_EQ(in.pointerEdges()[0].kind, PointerEdge::Kind::Down);
    EXPECT_EQ(in.pointerEdges()[1].kind, PointerEdge::Kind::Up);
    in.endFrame();
    EXPECT_EQ(flagsOf(in), (PointerFlags{false, false, false}));
    EXPECT_TRUE(in.pointerEdges().empty());
}

TEST(InputTest, TouchPhasesProgressFrameByFrame) {
    Input in;
    std::vector<TouchPhase> seen;
    // Runs one frame: feeds the events, notes the phase of the touch at index 0, then ends the
    // frame. TouchPhase{-1} stands for no touch at all, so the list also shows when a touch has
    // gone.
    auto frame = [&](auto&& feed) {
        feed();
        seen.push_back(in.touchCount() > 0 ? in.touch(0).phase : TouchPhase{-1});
        in.endFrame();
    };
    frame([&] { in.touchDown(7, {1, 2}); });
    frame([] {});
    frame([&] { in.touchMove(7, {3, 4}); });
    frame([] {});
    // A lifted touch is still counted in the frame of its lifting, as Ended, and is gone only in
    // the frame after.
    frame([&] { in.touchUp(7); });
    frame([] {});
    // Lifted in the frame it touched: seen as begun, then as ended in the next frame.
    frame([&] {
        in.touchDown(8, {5, 5});
        in.touchUp(8);
    });
    frame([] {});
    frame([&] { in.touchDown(9, {1, 1}); });
    frame([&] { in.touchCancel(9); });
    frame([] {});
    using P = TouchPhase;
    EXPECT_EQ(seen, (std::vector<P>{P::Began, P::Stationary, P::Moved, P::Stationary, P::Ended,
                                    P{-1}, P::Began, P::Ended, P::Began, P::Canceled, P{-1}}));
}

TEST(InputTest, TheFirstFingerDrivesThePointerAndOthersDoNot) {
    Input in;
    in.touchDown(0, {100, 200});
    in.touchDown(1, {900, 50});
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_EQ(flagsOf(in), (PointerFlags{true, true, false}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 200}));
    in.endFrame();
    // The second finger moves first, so a pointer that followed whichever finger moved would show
    // here or in the flags below.
    in.touchMove(1, {800, 60});
    in.touchMove(0, {110, 210});
    EXPECT_EQ(in.pointerPosition(), (Vec2{110, 210}));
    EXPECT_EQ(in.touch(1).position, (Vec2{800, 60}));
    in.endFrame();
    in.touchUp(0);
    EXPECT_EQ(flagsOf(in), (PointerFlags{false, false, true}));
    in.endFrame();
    in.touchUp(1);  // not the pointer's finger
    EXPECT_FALSE(in.pointerReleased());
}

TEST(InputTest, TheBackKeyGoesDownOncePerPress) {
    Input in;
    std::vector<bool> held, pressed;
    auto frame = [&](auto&& feed) {
        feed();
        held.push_back(in.backHeld());
        pressed.push_back(in.backPressed());
        in.endFrame();
    };
    frame([&] { in.backKeyDown(); });
    frame([&] { in.backKeyDown(); });  // the key repeating while held
    frame([] {});
    frame([&] { in.backKeyUp(); });
    // Down and up in one frame still read as held for that frame, as with the pointer; the frame
    // after reads false.
    frame([&] {
        in.backKeyDown();
        in.backKeyUp();
    });
    frame([] {});
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, false, true, false}));
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false, true, false}));
}

// Notes in each update which frame saw which input.
class InputWatcher : public Cloneable<InputWatcher, Behaviour> {
  public:
    std::vector<std::uint64_t> pressed, released, back;
    void update() override {
        const Input& in = engine().input();
        const std::uint64_t frame = engine().clock().frameCount;
        if (in.pointerPressed()) pressed.push_back(frame);
        if (in.pointerReleased()) released.push_back(frame);
        if (in.backHeld()) back.push_back(frame);
    }
};

class ScriptedInputTest : public EngineTest {};

TEST_F(ScriptedInputTest, EachEventReachesTheFrameItNames) {
    InputWatcher* watcher = nullptr;
    scene().load([&](Scene& s) { watcher = &s.create("watcher").addComponent<InputWatcher>(); });
    ScriptedInput script(driver_);
    // Two frames pass first, so the next one to run is frame 3.
    frames(2);
    script.pointerDown(4, {1, 1});
    script.pointerUp(6);
    script.backKey(5);
    script.tap(1, {2, 2});  // a frame already gone: goes into the next one
    // Runs frames 3 to 7. The late tap lands in frame 3, both its press and its release, which is
    // why 3 stands before the scripted 4 in pressed and before 6 in released. The back key is seen
    // in frame 5 alone.
    script.stepFrames(5);
    EXPECT_EQ(watcher->pressed, (std::vector<std::uint64_t>{3, 4}));
    EXPECT_EQ(watcher->released, (std::vector<std::uint64_t>{3, 6}));
    EXPECT_EQ(watcher->back, (std::vector<std::uint64_t>{5}));
    EXPECT_TRUE(script.idle());
}

}  // namespace
}  // namespace qp
