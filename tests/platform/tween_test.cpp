/*
 * Drives the engine frame by frame and checks where tweens put an object, when they end and whom
 * they call on completion. A test starts tweens through the service, runs an exact number of
 * frames and reads the transform back, so its numbers rest on the fixed frame time. Completions go
 * by method name through a behaviour's call table: Receiver records the calls it gets, and Jelly
 * answers each one by starting its next tween. Warnings are captured per test, which lets the
 * failure cases count them.
 */
#include "platform/tween_service.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "support/engine_fixture.hpp"
#include "support/log_capture.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Frames run at 1/60 s, so 30 frames are half a second and 60 frames one second.

class Receiver : public Cloneable<Receiver, Behaviour> {
  public:
    std::vector<int> args;
    // Optional hook that runs inside the completion call, after the value is recorded, so that a
    // test can change tweens at that moment.
    std::function<void()> then;

    void done(int value) {
        args.push_back(value);
        if (then) then();
    }
    const CallTable& callTable() const override {
        // The table is built once and shared by all Receivers; "done" is the name that onComplete
        // has to match.
        static const CallTable table = CallTable{}.add("done", &Receiver::done);
        return table;
    }
};

// Squashes its object one way, then the other, forever, each step started by the completion
// of the one before.
class Jelly : public Cloneable<Jelly, Behaviour> {
  public:
    std::vector<std::string> steps;

    // Names no completion target, so the call comes back to the tweened object itself. With
    // Axes::XY the 0 in `to.z` is not applied and the z scale stays 1.
    void squash(Vec3 to, std::string next) {
        engine().tweens().start(gameObject(), {.kind = TweenKind::Scale,
                                               .to = to,
                                               .axes = Axes::XY,
                                               .time = 0.1f,
                                               .onComplete = std::move(next)});
    }
    void wide() {
        steps.push_back("wide");
        squash({1.1f, 1.0f, 0}, "tall");
    }
    void tall() {
        steps.push_back("tall");
        squash({1.0f, 1.1f, 0}, "wide");
    }
    const CallTable& callTable() const override {
        static const CallTable table =
            CallTable{}.add("wide", &Jelly::wide).add("tall", &Jelly::tall);
        return table;
    }
};

class TweenTest : public EngineTest {
  protected:
    void SetUp() override {
        arrow = &scene().create("arrow");
        store = &scene().create("store");
    }

    TweenService& tweens() { return engine_.tweens(); }
    float x(const GameObject& o) const { return o.transform().position().x; }
    // Sets the target and passes the caller's other fields through. A def that sets nothing else
    // gives a linear move of one second, or 60 frames.
    TweenId moveX(GameObject& o, float to, TweenDef def = {}) {
        def.to = {to, 0, 0};
        return tweens().start(o, std::move(def));
    }

    std::size_t warningsNaming(std::string_view word) const { return log_.warningsNaming(word); }

    GameObject* arrow = nullptr;
    GameObject* store = nullptr;

  private:
    test::LogCapture log_;
};

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// [SECTION] Values along the way

TEST_F(TweenTest, EachKindPassesItsMidpointAndEndsOnItsTarget) {
    using Read = Vec3 (*)(const Transform&);
    // `middle` is the value after 30 frames, half of the default second, and `end` the one after
    // 60. World angles read back between 0 and 360, so -45 is expected as 315.
    const struct {
        const char* name;
        TweenDef def;
        Read read;
        Vec3 middle, end;
    } cases[] = {
        {"move world",
         {.kind = TweenKind::Move, .to = {13, 2, 0}},
         [](const Transform& t) { return t.position(); },
         {12, 1, 0},
         {13, 2, 0}},
        {"move local",
         {.kind = TweenKind::Move, .to = {3, 2, 0}, .local = true},
         [](const Transform& t) { return t.localPosition(); },
         {2, 1, 0},
         {3, 2, 0}},
        {"scale",
         {.kind = TweenKind::Scale, .to = {3, 3, 1}},
         [](const Transform& t) { return t.localScale(); },
         {2, 2, 1},
         {3, 3, 1}},
        {"rotate local",
         {.kind = TweenKind::Rotate, .to = {0, 0, 90}, .local = true},
         [](const Transform& t) { return t.localEulerAngles(); },
         {0, 0, 45},
         {0, 0, 90}},
        {"rotate world",
         {.kind = TweenKind::Rotate, .to = {0, 0, -90}},
         [](const Transform& t) { return t.eulerAngles(); },
         {0, 0, 315},
         {0, 0, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A parent offset tells world coordinates from local ones.
        GameObject& rack = scene().create("rack");
        rack.transform().setPosition({10, 0, 0});
        GameObject& item = scene().create("item", &rack);
        item.transform().setLocalPosition({1, 0, 0});
        const Vec3 before = c.read(item.transform());

        tweens().start(item, c.def);
        // Starting a tween moves nothing yet; the first step comes with the next frame.
        EXPECT_EQ(c.read(item.transform()), before);
        frames(30);
        expectNear(c.read(item.transform()), c.middle);
        // Frame 59 must still be running and frame 60 must finish, which catches a tween that ends
        // a frame early or late.
        frames(29);
        EXPECT_TRUE(tweens().isTweening(item));
        frames(1);
        expectNear(c.read(item.transform()), c.end);
        EXPECT_FALSE(tweens().isTweening(item));
    }
}

TEST_F(TweenTest, EasingShapesTheWayAlong) {
    moveX(*arrow, 2, {.ease = Ease::EaseOutQuad});
    frames(30);
    // Ease-out quad at half time is 1 - (1 - 0.5)^2 = 0.75, and 0.75 of the way to 2 is 1.5.
    EXPECT_NEAR(x(*arrow), 1.5f, 1e-4f);
}

TEST_F(TweenTest, UndrivenAxesAreLeftToOthers) {
    arrow->transform().setPosition({1, 2, 3});
    tweens().start(*arrow, {.kind = TweenKind::Move, .to = {99, 6, 99}, .axes = Axes::Y});
    frames(30);
    Vec3 p = arrow->transform().position();
    expectNear(p, {1, 4, 3});
    p.x = 7;  // something else moves x meanwhile
    arrow->transform().setPosition(p);
    frames(30);
    expectNear(arrow->transform().position(), {7, 6, 3});
}

TEST_F(TweenTest, WorldRotationTurnsTheShortWayFromANegativeSceneAngle) {
    // The world angle reads back as 350; the tween must still go from -10 down to -20.
    arrow->transform().setLocalEulerAngles({0, 0, -10});
    tweens().start(*arrow, {.kind = TweenKind::Rotate, .to = {0, 0, -20}});
    frames(30);
    // -15, halfway from -10 to -20, reads back as 345. Going from 350 to -20 instead would pass
    // 165.
    EXPECT_NEAR(arrow->transform().eulerAngles().z, 345, 1e-3f);
}

// [SECTION] Timing

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistance) {
    // Duration is distance over speed: 6 / 2 = 3 s or 180 frames, and 90 / 45 = 2 s or 120 frames.
    const struct {
        const char* name;
        TweenDef def;
        int framesToEnd;
    } cases[] = {
        {"move 6 units at 2 per second",
         {.kind = TweenKind::Move, .to = {6, 0, 0}, .speed = 2},
         180},
        {"turn 90 degrees at 45 per second",
         {.kind = TweenKind::Rotate, .to = {0, 0, 90}, .local = true, .speed = 45},
         120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& item = scene().create("item");
        tweens().start(item, c.def);
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(tweens().isTweening(item));
        frames(1);
        EXPECT_FALSE(tweens().isTweening(item));
    }
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayIsOver) {
    moveX(*arrow, 2, {.delay = 0.5f});
    frames(20);
    EXPECT_EQ(x(*arrow), 0);
    arrow->transform().setPosition({1, 0, 0});
    // Ten frames finish the 30-frame delay and 30 play half the move. From 1 to 2 that gives 1.5;
    // a start taken when the tween was made would give 1.
    frames(10 + 30);
    EXPECT_NEAR(x(*arrow), 1.5f, 1e-4f);
    frames(30);
    EXPECT_EQ(x(*arrow), 2);
    EXPECT_EQ(tweens().count(), 0u);
}

struct LoopPoint {
    LoopType loop;
    int frames;
    float x;
};

// Takes its parameter through WithParamInterface because EngineTest already brings the gtest
// fixture base, which TestWithParam would add a second time.
class TweenLoop : public EngineTest, public ::testing::WithParamInterface<LoopPoint> {};

// Half-second runs from 0 to 1, linear.
TEST_P(TweenLoop, IsWhereItsLoopPutsIt) {
    const LoopPoint& p = GetParam();
    GameObject& item = scene().create("item");
    engine_.tweens().start(item, {.to = {1, 0, 0}, .time = 0.5f, .loop = p.loop});
    frames(p.frames);
    EXPECT_NEAR(item.transform().position().x, p.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Points, TweenLoop,
                         ::testing::Values(LoopPoint{LoopType::Restart, 15, 0.5f},
                                           LoopPoint{LoopType::Restart, 36, 0.2f},
                                           LoopPoint{LoopType::Restart, 135, 0.5f},
                                           LoopPoint{LoopType::PingPong, 15, 0.5f},
                                           LoopPoint{LoopType::PingPong, 36, 0.8f},
                                           LoopPoint{LoopType::PingPong, 54, 0.2f},
                                           LoopPoint{LoopType::PingPong, 66, 0.2f}));

TEST_F(TweenTest, LoopsNeverComplete) {
    auto& receiver = store->addComponent<Receiver>();
    for (LoopType loop : {LoopType::Restart, LoopType::PingPong}) {
        GameObject& item = scene().create("item");
        moveX(item, 1,
              {.time = 0.5f, .loop = loop, .onComplete = "done", .onCompleteTarget = store});
    }
    frames(600);
    EXPECT_EQ(tweens().count(), 2u);
    EXPECT_TRUE(receiver.args.empty());
}

TEST_F(TweenTest, PauseHoldsProgressAndResumeCarriesOn) {
    moveX(*arrow, 1);
    frames(30);
    tweens().pause(*arrow);
    const float held = x(*arrow);
    frames(30);
    EXPECT_EQ(x(*arrow), held);
    tweens().resume(*arrow);
    // The 30 frames spent paused do not count: 30 + 15 played give 0.75, and the tween ends on the
    // 60th played frame.
    frames(15);
    EXPECT_NEAR(x(*arrow), 0.75f, 1e-4f);
    frames(14);
    EXPECT_TRUE(tweens().isTweening(*arrow));
    frames(1);
    EXPECT_EQ(x(*arrow), 1);
    EXPECT_FALSE(tweens().isTweening(*arrow));
}

TEST_F(TweenTest, OnlyRealTimeTweensPlayWhileTimeIsStopped) {
    // A scale of 0 stops game time, so `store` stays put while its tween stays alive, waiting.
    engine_.clock().timeScale = 0;
    moveX(*arrow, 1, {.ignoreTimeScale = true});
    moveX(*store, 1);
    frames(30);
    EXPECT_NEAR(x(*arrow), 0.5f, 1e-4f);
    EXPECT_EQ(x(*store), 0);
    EXPECT_TRUE(tweens().isTweening(*store));
}

TEST_F(TweenTest, InactiveObjectHoldsItsTween) {
    moveX(*arrow, 1);
    frames(15);
    arrow->setActive(false);
    frames(30);
    EXPECT_NEAR(x(*arrow), 0.25f, 1e-4f);
    arrow->setActive(true);
    frames(15);
    EXPECT_NEAR(x(*arrow), 0.5f, 1e-4f);
}

// [SECTION] One tween per kind, stopping and vanishing

TEST_F(TweenTest, NewTweenOfAKindReplacesTheOldOneAndOtherKindsRunOn) {
    const TweenId first = moveX(*arrow, 10);
    const TweenId grow = tweens().start(*arrow, {.kind = TweenKind::Scale, .to = {2, 2, 2}});
    frames(30);
    // The arrow is at 5 here, and the new move runs from there. The count of 2 below is this move
    // and the scale.
    const TweenId second = moveX(*arrow, -10);
    EXPECT_FALSE(tweens().alive(first));
    EXPECT_TRUE(tweens().alive(grow));
    EXPECT_EQ(tweens().count(), 2u);
    frames(60);
    EXPECT_EQ(x(*arrow), -10);
    EXPECT_FALSE(tweens().alive(second));
}

TEST_F(TweenTest, StopEndsEveryTweenOfTheObjectWhereItIsWithoutCompletion) {
    auto& receiver = arrow->addComponent<Receiver>();
    moveX(*arrow, 1, {.onComplete = "done"});
    tweens().start(*arrow, {.kind = TweenKind::Scale, .to = {2, 2, 2}});
    moveX(*store, 1);
    frames(30);
    tweens().stop(*arrow);
    const float stoppedAt = x(*arrow);
    frames(60);
    EXPECT_EQ(x(*arrow), stoppedAt);
    EXPECT_FALSE(tweens().isTweening(*arrow));
    EXPECT_TRUE(receiver.args.empty());
    EXPECT_EQ(x(*store), 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectVanishes) {
    moveX(*arrow, 1);
    scene().destroy(*arrow);
    frames(2);
    EXPECT_EQ(tweens().count(), 0u);
}

// [SECTION] Completion calls

TEST_F(TweenTest, CompletionCallsEveryBehaviourOfTheTargetWithTheMethodOnce) {
    auto& first = store->addComponent<Receiver>();
    auto& second = store->addComponent<Receiver>();
    auto& own = arrow->addComponent<Receiver>();
    store->addComponent<Jelly>();  // has no "done": must not be called at all
    moveX(*arrow, 1,
          {.time = 0.1f, .onComplete = "done", .onCompleteTarget = store, .onCompleteArg = 7});
    // 0.1 s is 6 frames: nothing may be called after 5, and the 55 that follow would show a
    // repeated call.
    frames(5);
    EXPECT_TRUE(first.args.empty());
    frames(55);
    EXPECT_EQ(first.args, std::vector<int>{7});
    EXPECT_EQ(second.args, std::vector<int>{7});
    EXPECT_TRUE(own.args.empty());
    EXPECT_EQ(warningsNaming("done"), 0u);
}

TEST_F(TweenTest, CompletionChainRunsForeverOnTheTweenedObject) {
    auto& jelly = arrow->addComponent<Jelly>();
    jelly.squash({1.1f, 1.0f, 0}, "tall");
    // Each step lasts six frames and the next begins in the frame after.
    frames(60);
    const std::vector<std::string> alternating = {"tall", "wide", "tall", "wide", "tall",
                                                  "wide", "tall", "wide", "tall", "wide"};
    EXPECT_EQ(jelly.steps, alternating);
    // The last "wide" call has just started its tween, which has not moved yet, so the scale is
    // still the target of the "tall" step before it.
    EXPECT_EQ(arrow->transform().localScale(), (Vec3{1.0f, 1.1f, 1}));
    EXPECT_EQ(tweens().count(), 1u);
}

TEST_F(TweenTest, CompletionMayStopAndStartTweensWhileTheyAdvance) {
    GameObject& other = scene().create("other");
    auto& receiver = store->addComponent<Receiver>();
    // Runs while the service is going through its tweens: it removes one still to come in that
    // frame and starts another on the object whose tween is just finishing.
    receiver.then = [&] {
        tweens().stop(other);
        moveX(*arrow, 0, {.time = 0.1f});
    };
    moveX(*arrow, 1, {.time = 0.1f, .onComplete = "done", .onCompleteTarget = store});
    moveX(other, 10);
    frames(5);
    const float otherBefore = x(other);
    frames(1);
    // Stopped before its turn in the same frame.
    EXPECT_EQ(x(other), otherBefore);
    EXPECT_EQ(x(*arrow), 1);
    // The return move begins in the frame after the completion and takes 6 frames. It names no
    // completion, so `done` is called once.
    frames(6);
    EXPECT_EQ(x(*arrow), 0);
    EXPECT_EQ(x(other), otherBefore);
    EXPECT_EQ(receiver.args.size(), 1u);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, CompletionWithNobodyToCallIsLoggedOnce) {
    store->addComponent<Jelly>();
    // Jelly is on the target but has no such method. The move still reaches 1, and the warning
    // must not repeat in later frames.
    moveX(*arrow, 1, {.time = 0.1f, .onComplete = "open_SubMenu", .onCompleteTarget = store});
    frames(60);
    EXPECT_EQ(warningsNaming("open_SubMenu"), 1u);
    EXPECT_EQ(x(*arrow), 1);
}

TEST_F(TweenTest, CompletionForADestroyedTargetIsLoggedAndDropped) {
    moveX(*arrow, 1, {.time = 0.1f, .onComplete = "done", .onCompleteTarget = store});
    // The target goes while the tween still refers to it, so the service has to notice by the time
    // of completion.
    scene().destroy(*store);
    frames(60);
    EXPECT_EQ(warningsNaming("done"), 1u);
    EXPECT_EQ(x(*arrow), 1);
}

TEST_F(TweenTest, NegativeTimeIsLoggedAndPlaysAsAJump) {
    moveX(*arrow, 1, {.time = -2});
    frames(1);
    EXPECT_EQ(x(*arrow), 1);
    EXPECT_EQ(warningsNaming("arrow"), 1u);
}

}  // namespace
}  // namespace qp
