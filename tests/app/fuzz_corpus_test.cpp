/*
 * Runs the entry points of four fuzz targets as ordinary tests. The first test feeds each seed
 * file of a target to its entry and looks at the FuzzOutcome that comes back: it must list no
 * faults, and both values of its accepted flag must turn up per target. The second test leaves the
 * entries out and hands bad answers straight to the check functions, which must write to the same
 * fault list. The first test's empty fault lists mean something only as long as the second one
 * passes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/command_line_entry.hpp"
#include "fuzz/level_file_entry.hpp"
#include "fuzz/replay_entry.hpp"
#include "fuzz/script_entry.hpp"
#include "support/log_capture.hpp"

namespace qp::fuzz {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::Not;

// Binary mode hands the bytes over unchanged, which a packed replay seed needs. A file that cannot
// be opened gives an empty string, which then runs as empty input.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The corpus lies beside the assets folder, one subfolder per target. A missing subfolder makes
// the iterator throw, which fails the test.
std::vector<fs::path> seedsOf(const std::string& target) {
    std::vector<fs::path> seeds;
    for (const auto& entry :
         fs::directory_iterator(fs::path(QP_TEST_ASSETS).parent_path() / "fuzz/corpus" / target))
        seeds.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the order of runs and failures the same
    // everywhere.
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

// The fuzz targets' own entries over their committed seeds: every seed must get a well-formed
// answer, and each corpus must hold inputs that are taken and inputs that are refused, or it
// seeds only half of the reader.
TEST(FuzzCorpusTest, EverySeedGetsAWellFormedAnswerOfBothKinds) {
    test::LogCapture quiet;
    // The lambdas in the table hold references to these two fuzzers, so they must be declared
    // before it and outlive it.
    LevelFileFuzzer levels(QP_TEST_ASSETS);
    ScriptFuzzer scripts(QP_TEST_ASSETS);
    const std::pair<std::string, std::function<FuzzOutcome(std::string_view)>> targets[] = {
        {"level_file", [&](std::string_view text) { return levels.run(text); }},
        {"script", [&](std::string_view text) { return scripts.run(text); }},
        {"command_line", fuzzCommandLine},
        {"replay", fuzzReplay},
    };
    for (const auto& [target, run] : targets) {
        // Counted afresh for each target, so one corpus cannot make up for what another lacks.
        int taken = 0, refused = 0;
        for (const fs::path& seed : seedsOf(target)) {
            SCOPED_TRACE(seed.string());
            // The temporary string behind the view lives until the end of this statement, long
            // enough for the run.
            const FuzzOutcome outcome = run(contents(seed));
            EXPECT_THAT(outcome.faults, IsEmpty());
            ++(outcome.accepted ? taken : refused);
        }
        SCOPED_TRACE(target);
        EXPECT_GT(taken, 0);
        EXPECT_GT(refused, 0);
    }
}

// The checks the fuzzers stop on must catch a malformed answer, or a green run proves nothing.
TEST(FuzzCorpusTest, MalformedAnswersAreFaults) {
    // Script errors count lines from 1, so 2 is the comment, 3 the last line and 4 the first one
    // past the end.
    const std::vector<std::string_view> lines{"wait 1", "# note", "press x"};
    const std::vector<std::string> words{"--level", "40"};
    struct Case {
        const char* answer;
        std::function<void(FuzzOutcome&)> check;
    };
    const Case cases[] = {
        {"script error on a comment line",
         [&](FuzzOutcome& o) {
             script_detail::checkError({2, "bad"}, lines, o);
         }},
        {"script error past the end",
         [&](FuzzOutcome& o) {
             script_detail::checkError({4, "bad"}, lines, o);
         }},
        {"script error without a message",
         [&](FuzzOutcome& o) {
             script_detail::checkError({1, ""}, lines, o);
         }},
        {"script with a line's action missing",
         [&](FuzzOutcome& o) {
             app::Script s;
             s.actions.push_back({.line = 1});
             script_detail::checkScript(s, lines, o);
         }},
        {"command-line refusal naming nothing",
         [&](FuzzOutcome& o) {
             // The code is the one a refusal has, but the text names neither "--level" nor "40".
             command_line_detail::checkExit({2, "quiverpop: no\n"}, words, o);
         }},
        {"command-line refusal with the wrong code",
         [&](FuzzOutcome& o) {
             command_line_detail::checkExit({1, "quiverpop: --level is 40\n"}, words, o);
         }},
        {"options out of range",
         [&](FuzzOutcome& o) { command_line_detail::checkOptions({.level = 40}, o); }},
        {"level problem past the levels there are",
         [&](FuzzOutcome& o) {
             // One level is given, so level 2 is the first that does not exist.
             level_file_detail::checkProblems({"level 2, field 1 (count): x"}, {{"1", "x"}}, o);
         }},
        {"replay taken with an event after its end",
         [&](FuzzOutcome& o) {
             app::Replay r;
             r.events.push_back({.tick = 5});
             r.endTick = 3;
             // An empty object is a result of the right type, which leaves the event at tick 5
             // after the end at tick 3 as the fault.
             r.result = nlohmann::json::object();
             replay_detail::checkTaken(r, o);
         }},
        {"level problem past the fields there are",
         [&](FuzzOutcome& o) {
             // The level has the two fields "1" and "x", so field 3 is one too many.
             level_file_detail::checkProblems({"level 1, field 3 (count): x"}, {{"1", "x"}}, o);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A new outcome for each case, or the faults of one would let the next pass.
        FuzzOutcome outcome;
        c.check(outcome);
        EXPECT_THAT(outcome.faults, Not(IsEmpty()));
    }
}

}  // namespace
}  // namespace qp::fuzz
