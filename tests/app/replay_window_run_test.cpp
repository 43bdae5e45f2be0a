/*
 * Hands files to the game's binary with --replay alone and checks that each is refused with the
 * right exit code and message. A round is recorded first in this process, and its damaged and
 * altered encodings then go, one after another, through the same path on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"
#include "app/replay_recorder.hpp"
#include "support/process_run.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// `quiverpop --replay FILE` in a window turns away what it cannot play before a window opens,
// with the reader's message, and writes nothing.
TEST(ReplayWindowRunTest, AFileItCannotPlayIsRefusedWithItsMessageAndExitCode) {
    const test::TempDir dir;
    Replay recorded;
    {
        // The player's data lies beside home, not in it, so the emptiness check on home sees only
        // what the runs write.
        GameSession session({.assets = QP_TEST_ASSETS, .dataDir = dir.path() / "player"});
        ReplayRecorder recorder(session.engine(), dir.path() / "player" / "replays");
        AutoplayPlayer(session, Options{}).play([](const nlohmann::json&) {});
        ASSERT_TRUE(recorder.lastReplay());
        recorded = *recorder.lastReplay();
    }
    // Encoded before the version is changed below, so the flipped bit is all that is wrong with
    // it.
    std::string damaged = encodeReplay(recorded);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x10);
    recorded.gameVersion = "0.0.1";
    const struct {
        const char* what;
        std::string bytes;  // none: no file
        int code;
        const char* says;
    } cases[] = {
        {"one byte changed", damaged, 2, "checksum does not match"},
        {"not a replay", "\x89PNG\r\n\x1a\nxxxxxxxx", 2, "is not a replay"},
        {"no file", "", 2, "is missing"},
        {"another version", encodeReplay(recorded), 4, "recorded by quiverpop 0.0.1"},
    };
    const fs::path home = dir.path() / "home";
    fs::create_directories(home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / "round.qpr";
        // The path is reused, so the file of the case before has to go; otherwise the "no file"
        // case would find the bytes of "not a replay".
        fs::remove(file);
        if (!c.bytes.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
        const test::ProcessOutcome o =
            test::runProcess({QP_BINARY, "--replay", file.string()},
                             {"HOME=" + home.string(), "PATH=/usr/bin:/bin",
                              "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                             dir.path());
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.code, c.code) << o.err;
        EXPECT_THAT(o.err, HasSubstr(c.says));
        EXPECT_THAT(o.err, HasSubstr(file.string()));
        EXPECT_TRUE(fs::is_empty(home)) << "something was written under HOME";
    }
}

}  // namespace
}  // namespace qp::app
