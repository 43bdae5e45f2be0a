/*
 * Records rounds in one session, plays the last of them again in a fresh one and expects the same
 * state at its end. record() drives the first session by a script or by the autoplayer, with
 * DumpAtEnd placed in front of the recorder to catch the state when a round ends. The replay and
 * that dump are all that passes to the second session, where a ReplayPlayer steps to the end. A
 * separate test bounds the encoded size of a busy round.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/autoplay.hpp"
#include "app/dump.hpp"
#include "app/game_session.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "platform/engine.hpp"
#include "support/log_capture.hpp"
#include "support/restless_round.hpp"
#include "support/session_fixture.hpp"

namespace qp::app {
namespace {

using nlohmann::json;
using test::restlessNinetySeconds;

std::string fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(QP_TEST_FIXTURES) / "replays" / (name + ".script"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The state as the round's last tick left it. Two entries count the whole run rather than the
// round, so a round played on its own has fewer of them: the frame number and the
// advertisements asked for.
json roundDump(Engine& engine) {
    json dump = dumpState(engine);
    dump.erase("frame");
    dump.erase("interstitials");
    return dump;
}

// Passes the rounds on to the recorder and keeps the dump of the last one to end.
class DumpAtEnd : public RoundWatcher {
  public:
    // Takes the recorder's place as the engine's watcher and hands it back on destruction, so it
    // must be created after the recorder and destroyed before it.
    DumpAtEnd(Engine& engine, ReplayRecorder& recorder) : engine_(engine), recorder_(recorder) {
        engine_.setRoundWatcher(this);
    }
    ~DumpAtEnd() override { engine_.setRoundWatcher(&recorder_); }
    void roundBegan(const RoundStart& start, std::uint32_t seed) override {
        recorder_.roundBegan(start, seed);
    }
    void roundEnded(const RoundStart& start) override {
        recorder_.roundEnded(start);
        // Overwritten at each round's end, so the last round wins; it stays null if none ended,
        // which the test checks for.
        dump = roundDump(engine_);
    }
    json dump;

  private:
    Engine& engine_;
    ReplayRecorder& recorder_;
};

struct Played {
    Replay replay;
    json dump;
};

// Each case plays one round or more on the same session; the last is the one played again.
struct Case {
    const char* name;
    // With a script given, mode and rounds are not read.
    std::string script;  // or, when empty, the built-in player:
    AutoplayMode mode = AutoplayMode::Candy;
    int rounds = 3;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReplayPlayTest : public test::SessionTest, public ::testing::WithParamInterface<Case> {
  protected:
    Played record(const Case& c) {
        startSession();
        Played played;
        {
            // The inner scope takes down atEnd, then the recorder, while the session they refer to
            // is still there.
            ReplayRecorder recorder(engine(), data_.path() / "replays");
            DumpAtEnd atEnd(engine(), recorder);
            if (!c.script.empty()) {
                run(c.script);
            } else {
                Options options;
                options.mode = c.mode;
                options.rounds = c.rounds;
                AutoplayPlayer player(*session_, options);
                // EXPECT rather than ASSERT, as a failed ASSERT returns without a value and
                // record() has to return one.
                EXPECT_EQ(player.play([](const json&) {}), "");
            }
            if (recorder.lastReplay()) played.replay = *recorder.lastReplay();
            played.dump = atEnd.dump;
        }
        endSession();
        return played;
    }
};

TEST_P(ReplayPlayTest, ARoundPlayedAgainEndsInTheStateItEndedInFirst) {
    const Played first = record(GetParam());
    ASSERT_FALSE(first.dump.is_null()) << "no round ended";
    GameSession again({.assets = QP_TEST_ASSETS});
    ReplayPlayer player(again, first.replay);
    ASSERT_EQ(player.begin(), "");
    while (!player.ended() && !player.overdue()) player.step();
    // overdue() ends the loop as well, so a round that does not come to its end fails here instead
    // of looping on.
    ASSERT_TRUE(player.ended()) << player.result().dump();
    EXPECT_EQ(player.result(), recordedResult(first.replay));
    const json dump = roundDump(again.engine());
    EXPECT_EQ(dump, first.dump) << "first:\n" << first.dump.dump(1) << "\nagain:\n" << dump.dump(1);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, ReplayPlayTest,
    ::testing::Values(Case{"candy_after_retry", fixture("candy_after_retry")},
                      Case{"time_after_a_left_round", fixture("time_after_a_left_round")},
                      Case{"classic_second_round", fixture("classic_second_round")},
                      Case{"candy_third_autoplayed", "", AutoplayMode::Candy, 3},
                      Case{"classic_third_autoplayed", "", AutoplayMode::Classic, 3}),
    [](const auto& p) { return std::string(p.param.name); });

class ReplaySizeTest : public test::SessionTest {};

TEST_F(ReplaySizeTest, ANinetySecondRoundDraggedAllThroughStaysUnderEightKilobytes) {
    startSession();
    ReplayRecorder recorder(engine(), data_.path() / "replays");
    run(restlessNinetySeconds());
    ASSERT_TRUE(recorder.lastReplay());
    const Replay& replay = *recorder.lastReplay();
    // 90 seconds at 60 ticks each are 5400 ticks. The two lower bounds keep a short or quiet round
    // from passing the size check: over 2800 events in less than 8192 bytes leaves under 3 bytes
    // an event.
    EXPECT_GE(replay.endTick, 90u * 60u);
    EXPECT_GT(replay.events.size(), 2800u);
    EXPECT_LT(encodeReplay(replay).size(), 8u * 1024u);
}

}  // namespace
}  // namespace qp::app
