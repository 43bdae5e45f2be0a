/*
 * Runs the game's binary as a separate process with --headless --replay FILE --verify and judges
 * it by exit code, output and the files it leaves. One recorded round serves the tests: it is
 * encoded as it stands, damaged as bytes, or altered and encoded again, and written to the test's
 * temporary folder. The process gets a HOME of its own within that folder, which lets the tests
 * see whether anything was written there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_player.hpp"
#include "app/replay_recorder.hpp"
#include "platform/data_folder_lock.hpp"
#include "support/process_run.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// One autoplayed candy round, recorded, shared by the cases: it is the file they change.
const Replay& recordedRound() {
    // Recorded on the first call and kept for the whole process, since the fixture is made anew
    // for each test. The session, the recorder and their folder are gone by the time the copy is
    // used. With nothing recorded it is an empty Replay, which SetUp() turns into a failure.
    static const Replay replay = [] {
        test::TempDir data;
        GameSession session({.assets = QP_TEST_ASSETS, .dataDir = data.path()});
        ReplayRecorder recorder(session.engine(), data.path() / "replays");
        Options options;
        AutoplayPlayer(session, options).play([](const json&) {});
        return recorder.lastReplay().value_or(Replay{});
    }();
    return replay;
}

class ReplayVerifyRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(home());
        fs::create_directories(scratch());
        ASSERT_FALSE(recordedRound().events.empty());
    }
    fs::path home() const { return dir_.path() / "home"; }
    fs::path scratch() const { return dir_.path() / "scratch"; }
    fs::path replay(const std::string& name, const std::string& bytes) const {
        const fs::path file = dir_.path() / name;
        write(file, bytes);
        return file;
    }
    test::ProcessOutcome verify(const fs::path& file) const {
        return test::runProcess({QP_BINARY, "--headless", "--replay", file.string(), "--verify"},
                                {"HOME=" + home().string(), "PATH=/usr/bin:/bin",
                                 "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                                scratch());
    }
    test::TempDir dir_;
};

TEST_F(ReplayVerifyRunTest, ARecordedRoundComesToItsResultAgain) {
    const test::ProcessOutcome o = verify(replay("round.qpr", encodeReplay(recordedRound())));
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(json::parse(o.out), recordedResult(recordedRound()));
    // The output is a single line of JSON, newline included.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1);
}

TEST_F(ReplayVerifyRunTest, EachWayAFileIsWrongHasItsMessageAndExitCode) {
    const std::string good = encodeReplay(recordedRound());
    std::string oneByte = good;
    // Flipping one bit guarantees a byte that differs, whatever it was.
    oneByte[good.size() / 2] = static_cast<char>(oneByte[good.size() / 2] ^ 0x10);
    std::string newer = good;
    // Byte 4 carries the format number: set to 9, it comes back in the expected message.
    newer[4] = 9;
    // These three are changed before encoding, so the files can be read and it is their content
    // that is refused: the version with code 4, a score 5 higher or an end one tick later with
    // code 3.
    Replay otherVersion = recordedRound();
    otherVersion.gameVersion = "0.0.1";
    Replay otherResult = recordedRound();
    otherResult.result["score"] = otherResult.result["score"].get<int>() + 5;
    Replay otherEnd = recordedRound();
    otherEnd.endTick += 1;
    const struct {
        const char* what;
        fs::path file;
        int code;
        const char* says;
    } cases[] = {
        {"one byte changed", replay("changed.qpr", oneByte), 2, "checksum does not match"},
        {"cut short", replay("cut.qpr", good.substr(0, good.size() - 9)), 2, "checksum"},
        {"not a replay", replay("picture.png", "\x89PNG\r\n\x1a\nxxxxxxxx"), 2, "is not a replay"},
        {"a newer format", replay("newer.qpr", newer), 2, "replay format 9, newer"},
        {"a folder", dir_.path(), 2, "is a directory"},
        {"no file", dir_.path() / "none.qpr", 2, "is missing"},
        {"another version", replay("old.qpr", encodeReplay(otherVersion)), 4,
         "recorded by quiverpop 0.0.1"},
        {"another result", replay("score.qpr", encodeReplay(otherResult)), 3, "it was recorded as"},
        {"another end", replay("end.qpr", encodeReplay(otherEnd)), 3, "it was recorded as"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ProcessOutcome o = verify(c.file);
        ASSERT_TRUE(o.exited);
        EXPECT_EQ(o.code, c.code) << o.err;
        EXPECT_THAT(o.err, HasSubstr(c.says));
        EXPECT_THAT(o.err, HasSubstr(c.file.string()));
        // home() is shared by the cases, so a stray file from one also shows in those after it.
        EXPECT_TRUE(fs::is_empty(home())) << "something was written under HOME";
    }
}

// The player's progress is not the replay's: verifying beside a game in play, on the same data
// folder, leaves every file as it was and is not turned away by the game's lock.
TEST_F(ReplayVerifyRunTest, VerifyingBesideAGameInPlayLeavesItsFilesAsTheyWere) {
    const fs::path save = home() / ".local" / "share" / "quiverpop";
    {
        // The block closes the session before the lock is taken and the files are read.
        GameSession session({.assets = QP_TEST_ASSETS, .dataDir = save});
        Options options;
        AutoplayPlayer(session, options).play([](const json&) {});
    }
    // Held until the test returns, so verify() runs against a taken lock. It is acquired before
    // the first snapshot, so a file it may create is in both maps.
    const DataFolderLock lock = DataFolderLock::acquire(save);
    ASSERT_EQ(lock.state(), DataFolderLock::State::Held);
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(home()))
        if (entry.is_regular_file()) before[entry.path()] = bytesOf(entry.path());
    // Without a saved game here the comparison below could pass on nothing.
    ASSERT_TRUE(before.contains(save / "progress.db"));

    const test::ProcessOutcome o = verify(replay("round.qpr", encodeReplay(recordedRound())));
    EXPECT_EQ(o.code, 0) << o.err;
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(home()))
        if (entry.is_regular_file()) after[entry.path()] = bytesOf(entry.path());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace qp::app
