#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/input_event.hpp"
#include "platform/random.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using Kind = InputEvent::Kind;

class InputRecordingTest : public test::EngineTest {};

// Every way into Input is heard once, as what it is: a finger that also drives the pointer is
// one touch, not a touch and a pointer press, or a replay would press twice.
TEST_F(InputRecordingTest, InputObserverHearsEachFedEventOnceAsItIs) {
    std::vector<InputEvent> heard;
    engine_.input().setObserver([&](const InputEvent& e) { heard.push_back(e); });
    Input& in = engine_.input();
    in.touchDown(4, {100.1f, 200.9f});
    in.touchMove(4, {101, 202});
    in.touchUp(4);
    in.pointerDown({1.13f, 2});
    in.pointerUp();
    in.keyDown(Key::Space);
    in.padConnected();
    in.padAxis(PadAxis::LeftX, 7);
    in.backKeyDown();
    engine_.device().notifyFocus(false);
    engine_.device().notifyFocus(false);  // no change, nothing to hear
    const std::vector<InputEvent> expected{
        {.kind = Kind::TouchDown, .fingerId = 4, .position = {100, 201}},
        {.kind = Kind::TouchMove, .fingerId = 4, .position = {101, 202}},
        {.kind = Kind::TouchUp, .fingerId = 4},
        {.kind = Kind::PointerDown, .position = {1.25f, 2}},
        {.kind = Kind::PointerUp},
        {.kind = Kind::KeyDown, .key = Key::Space},
        {.kind = Kind::PadPlugged},
        {.kind = Kind::PadAxisMoved, .axis = PadAxis::LeftX, .value = 1},
        {.kind = Kind::BackDown},
        {.kind = Kind::FocusLost},
    };
    EXPECT_EQ(heard, expected);
}

// Fed back through applyInputEvent, what was heard leaves Input as the original calls did.
TEST_F(InputRecordingTest, HeardEventsFedBackLeaveTheSameInput) {
    std::vector<InputEvent> heard;
    engine_.input().setObserver([&](const InputEvent& e) { heard.push_back(e); });
    Input& in = engine_.input();
    in.touchDown(1, {10, 10});
    in.touchDown(2, {50, 60});
    in.keyDown(Key::Left);
    in.padConnected();
    in.padButtonDown(PadButton::B);
    in.pointerMove({300.3f, 20});
    const HeldInput original = in.held();
    const int touches = in.touchCount();
    engine_.input().setObserver({});

    Engine again({.assets = QP_TEST_ASSETS});
    for (const InputEvent& e : heard) applyInputEvent(again, e);
    EXPECT_EQ(again.input().held(), original);
    EXPECT_EQ(again.input().touchCount(), touches);
    EXPECT_TRUE(again.input().backPressed());
}

// A key held into a round is held there, not pressed afresh, and a used one stays used.
TEST(InputHeldTest, WhatIsRestoredIsHeldButNotNewlyPressed) {
    Input before;
    before.keyDown(Key::Space);
    before.useKey(Key::Space);
    before.keyDown(Key::Left);
    before.padConnected();
    before.padButtonDown(PadButton::A);
    before.padAxis(PadAxis::RightTrigger, 0.75f);
    before.pointerDown({10, 20});
    before.endFrame();

    Input after;
    after.restoreHeld(before.held());
    EXPECT_EQ(after.held(), before.held());
    EXPECT_TRUE(after.keyHeld(Key::Left));
    EXPECT_FALSE(after.keyPressed(Key::Left));
    EXPECT_FALSE(after.keyHeld(Key::Space)) << "used until let go";
    EXPECT_TRUE(after.padHeld(PadButton::A));
    EXPECT_FALSE(after.padPressed(PadButton::A));
    EXPECT_TRUE(after.pointerHeld());
    EXPECT_FALSE(after.pointerPressed());
    EXPECT_EQ(after.pointerPosition(), (Vec2{10, 20}));
    EXPECT_EQ(after.padAxisValue(PadAxis::RightTrigger), 0.75f);
}

class RoundLog : public RoundWatcher {
  public:
    void roundBegan(const RoundStart& start, std::uint32_t seed) override {
        seen.push_back("began " + start.mode + " " + std::to_string(seed));
    }
    void roundEnded(const RoundStart& start) override { seen.push_back("ended " + start.mode); }
    std::vector<std::string> seen;
};

// Calls a function from inside a tick, where the game starts and ends its rounds.
class DuringTick : public Cloneable<DuringTick, Behaviour> {
  public:
    std::function<void()> call;
    void update() override {
        if (call) std::exchange(call, {})();
    }
};

TEST_F(InputRecordingTest, ARoundStartsFromItsSeedWhateverWasDrawnBefore) {
    RoundLog log;
    engine_.setRoundWatcher(&log);
    auto& during = scene().create("during").addComponent<DuringTick>();
    std::vector<float> draws[2];
    std::size_t heardInTheTick = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i <= round * 5; ++i) engine_.random().value();  // what came before
        engine_.seedNextRound(77);
        during.call = [&] {
            const std::size_t before = log.seen.size();
            engine_.beginRound({"candy", 3});
            heardInTheTick += log.seen.size() - before;
        };
        frames(1);
        for (int i = 0; i < 3; ++i) draws[round].push_back(engine_.random().value());
        during.call = [&] { engine_.endRound(); };
        frames(1);
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(heardInTheTick, 0u) << "heard in the tick, before its input was taken in";
    // A round not in play has no end to hear.
    engine_.endRound();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"began candy 77", "ended candy", "began candy 77",
                                                  "ended candy"}));
    engine_.setRoundWatcher(nullptr);
}

}  // namespace
}  // namespace qp
