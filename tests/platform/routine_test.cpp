/*
 * Checks when coroutines and delayed calls run, counted in frames. The routines of one test
 * behaviour note the frame number each time they go on, and the tests compare those notes with the
 * frames they have run. Setup loads a scene holding that behaviour and runs one frame, so expected
 * numbers count from frame 1.
 */
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/delayed_calls.hpp"
#include "platform/routine_scheduler.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class Host : public Cloneable<Host, Behaviour> {
  public:
    std::vector<std::uint64_t> marks;  // frame numbers at which the routine went on
    int calls = 0;

    Routine gameWait(float s) {
        mark();
        co_await waitSeconds(s);
        mark();
    }
    Routine realWait(float s) {
        co_await waitRealSeconds(s);
        mark();
    }
    // Never ends by itself, which makes it fit for testing the ways a routine is ended from
    // outside.
    Routine everyFrame() {
        for (;;) {
            mark();
            co_await nextFrame();
        }
    }
    // The routine keeps the pointer across frames, so the flag must live until the wait is over.
    Routine untilFlag(const bool* flag) {
        co_await waitUntil([flag] { return *flag; });
        mark();
    }
    void ping() { ++calls; }
    // Calls by name reach only what is listed here; the table is built once and shared by all
    // hosts.
    const CallTable& callTable() const override {
        static const CallTable table = CallTable{}.add("ping", &Host::ping);
        return table;
    }

  private:
    void mark() { marks.push_back(engine().clock().frameCount); }
};

class RoutineTest : public EngineTest {
  protected:
    void SetUp() override {
        scene().load([&](Scene& s) { host = &s.create("host").addComponent<Host>(); });
        frames(1);  // frame 1
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesWhenGameTimeIsDue) {
    host->startRoutine(host->gameWait(0.5f));
    ASSERT_EQ(host->marks, (std::vector<std::uint64_t>{1}));
    // Game time reaches 0.5 s past frame 1 (1/60 s) at frame 31.
    frames(29);
    EXPECT_EQ(host->marks.size(), 1u);
    frames(1);
    EXPECT_EQ(host->marks, (std::vector<std::uint64_t>{1, 31}));
}

TEST_F(RoutineTest, ZeroSecondWaitResumesInTheNextFrame) {
    host->startRoutine(host->gameWait(0));
    // Even a wait of zero gives up the current frame, so the second mark is 2 and not another 1.
    frames(1);
    EXPECT_EQ(host->marks, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(RoutineTest, RealTimeWaitIsNotSlowedByAZeroTimeScale) {
    engine_.clock().timeScale = 0;
    host->startRoutine(host->realWait(0.25f));
    frames(15);
    // 0.25 s of real time is 15 frames, counted from frame 1.
    EXPECT_EQ(host->marks, (std::vector<std::uint64_t>{16}));

    host->marks.clear();
    host->startRoutine(host->gameWait(0.1f));
    frames(60);
    EXPECT_EQ(host->marks.size(), 1u) << "a game-time wait stands still at time scale 0";
}

TEST_F(RoutineTest, ConditionWaitResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    host->startRoutine(host->untilFlag(&flag));
    frames(3);
    EXPECT_TRUE(host->marks.empty());
    flag = true;
    frames(1);
    EXPECT_EQ(host->marks, (std::vector<std::uint64_t>{5}));
}

TEST_F(RoutineTest, StopsThroughItsHandleAndEndsWithItsObject) {
    RoutineHandle h = host->startRoutine(host->everyFrame());
    frames(2);
    // One mark at the start and one in each of the two frames.
    EXPECT_EQ(host->marks.size(), 3u);
    host->stopRoutine(h);
    EXPECT_FALSE(engine_.routines().running(h));
    frames(2);
    EXPECT_EQ(host->marks.size(), 3u);

    host->startRoutine(host->everyFrame());
    scene().destroy(host->gameObject());
    frames(1);  // resumes once more in this frame, then the object is gone
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    host->startRoutine(host->everyFrame());
    host->gameObject().setActive(false);
    // No frame runs in between: deactivating ends the routines at once, unlike destroying the
    // object.
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallByNameFiresOnceWhenDue) {
    host->invoke("ping", 0.1f);
    frames(5);  // 5/60 s < 0.1 s
    EXPECT_EQ(host->calls, 0);
    frames(1);
    EXPECT_EQ(host->calls, 1);
    // Half a second more, five times the delay, would show a call that repeats.
    frames(30);
    EXPECT_EQ(host->calls, 1);
}

TEST_F(RoutineTest, UnknownNameIsIgnoredAndCancelledCallsNeverFire) {
    host->invoke("no_such_method", 0);
    host->invoke("ping", 0.05f);
    host->cancelInvoke();
    // The cancelled call was due after 3 frames, so 10 are enough to show that it is gone.
    frames(10);
    EXPECT_EQ(host->calls, 0);
    EXPECT_EQ(engine_.delayedCalls().pending(), 0u);
    EXPECT_FALSE(host->callByName("no_such_method"));
}

}  // namespace
}  // namespace qp
