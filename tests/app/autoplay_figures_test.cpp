/*
 * Checks the figures autoplay reports about itself: the longest frame, the resident memory and the
 * fields of each round. The stepper runs on a bare engine, and the memory reading is compared with
 * a known amount of touched pages. The parameterised test plays two real rounds in each of two
 * modes and collects them through the callback given to play.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "support/engine_fixture.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

class FrameStepperTest : public test::EngineTest {
  protected:
    // Declared before frames_, which is built from it; members are initialised in this order.
    ScriptedInput input_{driver_};
    app::FrameStepper frames_{engine_, input_};
};

TEST_F(FrameStepperTest, KeepsTheLongestFrameUntilItIsTaken) {
    EXPECT_EQ(frames_.takeLongestMs(), 0.0);
    frames_.stepFrames(3);
    EXPECT_EQ(engine_.clock().frameCount, 3u);
    EXPECT_GT(frames_.takeLongestMs(), 0.0);
    // Taking the value also resets it, so a second call with no frame in between gives zero.
    EXPECT_EQ(frames_.takeLongestMs(), 0.0);
}

TEST_F(FrameStepperTest, RunForStepsWholeFramesOfRealTime) {
    frames_.runFor(1.5);
    // 1.5 seconds at 60 frames a second makes 90 frames.
    EXPECT_EQ(engine_.clock().frameCount, 90u);
    EXPECT_GT(frames_.takeLongestMs(), 0.0);
}

TEST(ResidentMemoryTest, GrowsByWhatIsTouched) {
    // Pages of its own, fresh from the system: freed memory that malloc would hand back may
    // already be resident, from whatever ran before in this process.
    constexpr std::size_t kBytes = 32u << 20;
    void* block = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    // Read after mmap but before the write: an anonymous mapping takes up address space at once
    // and memory only when touched, so the block is not in this figure yet.
    const auto before = app::residentKb();
    ASSERT_TRUE(before.has_value());
    std::memset(block, 'x', kBytes);
    const auto after = app::residentKb();
    munmap(block, kBytes);
    ASSERT_TRUE(after.has_value());
    // Counted in kilobytes, not pages or bytes: 32 MB touched shows as about 32768 more.
    EXPECT_GE(*after - *before, 30000);
    // The range leaves some slack around 32768, yet rules out other units: the same growth would
    // be 8192 in pages of 4 KB and 33554432 in bytes.
    EXPECT_LE(*after - *before, 40000);
}

struct ModeCase {
    app::AutoplayMode mode;
    std::vector<std::string> keptFields;
};

class AutoplayFiguresTest : public test::SessionTest,
                            public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AutoplayFiguresTest, EveryRoundReportsItsWorstFrameAndMemory) {
    // CPU times are taken only when asked for, as the soak does.
    ::setenv("QP_MEASURE_FRAME_CPU", "1", 1);
    startSession();
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.mode = GetParam().mode;
    options.challenge = 30;
    options.rounds = 2;
    app::AutoplayPlayer player(*session_, options);
    std::vector<nlohmann::json> rounds;
    std::vector<double> handedOutAt;
    // Notes the game clock at the moment of each call, which is what shows below whether the
    // rounds came one by one.
    const auto keep = [&](const nlohmann::json& round) {
        rounds.push_back(round);
        handedOutAt.push_back(engine().clock().time);
    };
    ASSERT_EQ(player.play(keep), "");
    ::unsetenv("QP_MEASURE_FRAME_CPU");
    ASSERT_EQ(rounds.size(), 2u);
    // Each line goes out as its round ends, not all of them after the last.
    EXPECT_LT(handedOutAt[0], handedOutAt[1]);
    for (const nlohmann::json& round : rounds) {
        for (const std::string& field : GetParam().keptFields)
            EXPECT_TRUE(round.contains(field)) << field << " missing from " << round.dump();
        // Presence is asserted before the value is read, because operator[] on a const json with a
        // missing key is undefined.
        ASSERT_TRUE(round.contains("max_frame_ms")) << round.dump();
        ASSERT_TRUE(round.contains("max_frame_cpu_ms")) << round.dump();
        EXPECT_GT(round["max_frame_cpu_ms"].get<double>(), 0.0);
        ASSERT_TRUE(round.contains("rss_kb")) << round.dump();
        EXPECT_GT(round["max_frame_ms"].get<double>(), 0.0);
        EXPECT_GT(round["rss_kb"].get<long>(), 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoplayFiguresTest,
                         ::testing::Values(ModeCase{app::AutoplayMode::Time,
                                                    {"mode", "challenge", "stage", "target",
                                                     "score", "sim_s", "wall_ms"}},
                                           ModeCase{app::AutoplayMode::Classic,
                                                    {"mode", "score", "shots", "high_score",
                                                     "round", "sim_s"}}));

}  // namespace
}  // namespace qp
