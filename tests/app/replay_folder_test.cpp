/*
 * Checks how replays are kept on disk and what happens when they cannot be. The first tests hand
 * small made-up replays straight to keepReplay and then look at the file names and scores left in
 * a temporary folder. The last one plays a real round with a ReplayRecorder attached and looks at
 * the log and the screen instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/game_session.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_recorder.hpp"
#include "support/log_capture.hpp"
#include "support/session_fixture.hpp"
#include "support/temp_dir.hpp"

namespace qp::app {
namespace {

namespace fs = std::filesystem;

Replay round(const std::string& mode, int level, nlohmann::json result) {
    Replay r;
    r.gameVersion = "1.2.3";
    r.round = {mode, level};
    r.endTick = 10;
    r.result = std::move(result);
    return r;
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives -1 both for a file that cannot be read as a replay and for one without a score, so a
// comparison with a real score fails in either case.
int scoreIn(const fs::path& file) {
    auto read = readReplayFile(file);
    const Replay* r = std::get_if<Replay>(&read);
    return r ? r->result.value("score", -1) : -1;
}

TEST(ReplayFolderTest, KeepsTheLatestRoundsAndEachBestAndPrunesTheRest) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "replays";
    fs::create_directories(folder);
    std::ofstream(folder / "notes.txt") << "mine";
    std::ofstream(folder / "recent-99.qpr.tmp") << "cut off";
    // Round i is kept as recent-(i+1), so the last score, 1, lands in recent-12. The best, 50,
    // comes up twice.
    const int scores[] = {30, 50, 10, 50, 20, 40, 35, 5, 45, 15, 25, 1};
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ(keepReplay(folder, round("time", 30, {{"score", scores[i]}})), "");
    ASSERT_EQ(keepReplay(folder, round("candy", 7, {{"stars", 2}, {"score", 10}})), "");
    ASSERT_EQ(keepReplay(folder, round("candy", 7, {{"stars", 1}, {"score", 90}})), "");
    ASSERT_EQ(keepReplay(folder, round("classic", 0, {{"score", 300}})), "");

    std::set<std::string> expected{"notes.txt", "last.qpr", "best-time-30.qpr", "best-candy-07.qpr",
                                   "best-classic.qpr"};
    // Fifteen rounds were kept, 12 time, 2 candy and 1 classic, and the ten latest stay: 6 to 15.
    // The leftover recent-99.qpr.tmp is gone and its 99 did not move the numbering, while
    // notes.txt is left alone.
    for (int n = 6; n <= 15; ++n) expected.insert("recent-" + std::to_string(n) + ".qpr");
    EXPECT_EQ(namesIn(folder), expected);
    EXPECT_EQ(scoreIn(folder / "last.qpr"), 300);
    EXPECT_EQ(scoreIn(folder / "recent-12.qpr"), 1);
    EXPECT_EQ(scoreIn(folder / "best-time-30.qpr"), 50);
    EXPECT_EQ(scoreIn(folder / "best-candy-07.qpr"), 10) << "stars come before the score";
}

TEST(ReplayFolderTest, ABestThatCannotBeReadIsReplaced) {
    test::TempDir dir;
    std::ofstream(dir.path() / "best-time-60.qpr") << "QPRY and then nothing useful";
    ASSERT_EQ(keepReplay(dir.path(), round("time", 60, {{"score", 3}})), "");
    EXPECT_EQ(scoreIn(dir.path() / "best-time-60.qpr"), 3);
}

// A replay is no reason to lose a round: a folder that cannot be written is logged, and the
// round's progress is saved as ever.
class ReplayRecorderSessionTest : public test::SessionTest {};

TEST_F(ReplayRecorderSessionTest, AReplayThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
    test::LogCapture log;
    const fs::path notAFolder = data_.path() / "replays";
    std::ofstream(notAFolder) << "a file where the folder would go";
    startSession();
    ReplayRecorder recorder(engine(), notAFolder);
    run("wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 32\n");
    // The log is read only after pending writes are done, since the failure may not be logged
    // before that.
    recorder.waitForWrites();
    EXPECT_TRUE(log.contains("the round's replay was not kept"));
    EXPECT_TRUE(recorder.lastReplay().has_value());
    EXPECT_TRUE(object("Challenge_EndPanel").activeInHierarchy()) << "the round went on to its end";
}

}  // namespace
}  // namespace qp::app
