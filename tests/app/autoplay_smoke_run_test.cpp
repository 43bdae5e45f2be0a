/*
 * Runs the built game as a separate process, headless and played by itself, and judges it from
 * outside by its exit code, its two output streams and what it leaves on disk. Each case gets a
 * fresh folder holding its home, temporary and scratch paths, so cases cannot affect each other
 * through files there. The seed is fixed at 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_run.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

struct SmokeCase {
    std::vector<std::string> modeArgs;
    int rounds;
};

// The log's own level names, as its pattern prints them.
bool isWarningOrWorse(const std::string& line) {
    // The brackets are part of the match, so a message that merely mentions the word error does
    // not count.
    for (const char* level : {"[warning]", "[error]", "[critical]"})
        if (line.find(level) != std::string::npos) return true;
    return false;
}

class AutoplaySmokeRunTest : public ::testing::TestWithParam<SmokeCase> {};

// The game as a player's machine runs it, in its own throwaway folder: a clean round logs
// nothing a player would have to send us.
TEST_P(AutoplaySmokeRunTest, RoundsPlayWithoutAWarningOrAnError) {
    const test::TempDir dir;
    const fs::path temporary = dir.path() / "tmp", scratch = dir.path() / "scratch";
    fs::create_directories(temporary);
    fs::create_directories(scratch);
    std::vector<std::string> args = {QP_BINARY,
                                     "--headless",
                                     "--autoplay",
                                     "--seed",
                                     "1",
                                     "--rounds",
                                     std::to_string(GetParam().rounds)};
    args.insert(args.end(), GetParam().modeArgs.begin(), GetParam().modeArgs.end());
    // The dummy SDL drivers let this run on a machine with neither display nor sound.
    const test::ProcessOutcome outcome =
        test::runProcess(args,
                         {"HOME=" + (dir.path() / "home").string(), "TMPDIR=" + temporary.string(),
                          "PATH=/usr/bin:/bin", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                         scratch);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0) << outcome.err;

    int rounds = 0;
    std::istringstream out(outcome.out);
    // Each line that opens with a brace counts as one round's report and other output is passed
    // over, so two rounds must give exactly two such lines.
    for (std::string line; std::getline(out, line);)
        if (line.starts_with("{")) ++rounds;
    EXPECT_EQ(rounds, GetParam().rounds) << outcome.out;

    std::istringstream err(outcome.err);
    for (std::string line; std::getline(err, line);) EXPECT_FALSE(isWarningOrWorse(line)) << line;
    // This TMPDIR belongs to this run alone, so whatever is still in it came from the game.
    EXPECT_TRUE(fs::is_empty(temporary)) << "the throwaway folder was left behind";
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoplaySmokeRunTest,
                         ::testing::Values(SmokeCase{{"--mode", "candy", "--level", "1"}, 2},
                                           SmokeCase{{"--mode", "time", "--challenge", "30"}, 2},
                                           SmokeCase{{"--mode", "classic"}, 2}));

}  // namespace
}  // namespace qp
