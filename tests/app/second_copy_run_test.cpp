#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/data_folder_lock.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kFolderInUseExit = 3;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of the game, headless, started in the background with its output in files.
struct Copy {
    pid_t pid = -1;
    fs::path out, err;

    // Ends it the way a crash would, if it still runs.
    void kill() const { ::kill(pid, SIGKILL); }
    // Its exit code, or -1 when a signal ended it.
    int wait() const {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

Copy start(const fs::path& dir, const std::string& name, std::vector<std::string> args) {
    args.insert(args.begin(), {QP_BINARY, "--headless"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Copy copy{-1, dir / (name + ".out"), dir / (name + ".err")};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, copy.out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, copy.err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn(&copy.pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return copy;
}

// The last complete round line's value of a numeric field; a line cut by the kill is skipped.
double lastPrinted(const std::string& out, const std::string& field) {
    double value = -1;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.back() != '}') continue;
        const auto at = line.find("\"" + field + "\":");
        if (at != std::string::npos) value = std::stod(line.substr(at + field.size() + 3));
    }
    return value;
}

double storedFloat(const fs::path& store, const std::string& key) {
    sqlite3* db = nullptr;
    double value = -1;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_double(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

class SecondCopyRunTest : public ::testing::Test {
  protected:
    fs::path data() const { return dir_.path() / "data"; }
    std::vector<std::string> timeRounds(int rounds) const {
        return {"--autoplay",           "--mode", "time", "--challenge", "30",  "--rounds",
                std::to_string(rounds), "--seed", "3",    "--data-dir",  data()};
    }
    // Waits until the copy has the folder: its process id is in the lock file.
    bool holdsTheFolder(const Copy& copy) const {
        const fs::path lock = data() / DataFolderLock::kFileName;
        for (int tries = 0; tries < 500; ++tries) {
            if (readAll(lock) == std::to_string(copy.pid) + "\n") return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // Waits until the copy has printed a whole round, so it has saved progress.
    static bool playedARound(const Copy& copy) {
        for (int tries = 0; tries < 3000; ++tries) {
            if (lastPrinted(readAll(copy.out), "stage") >= 1) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    test::TempDir dir_;
};

TEST_F(SecondCopyRunTest, ASecondCopyIsRefusedAndTheFirstKeepsItsProgress) {
    const Copy first = start(dir_.path(), "first", timeRounds(1000000));
    ASSERT_TRUE(holdsTheFolder(first));
    ASSERT_TRUE(playedARound(first));
    // A round printed now has long been saved by the time the first copy is killed below; the
    // round printed last before the kill may still be in its final frame.
    const double stage = lastPrinted(readAll(first.out), "stage");

    const Copy second = start(dir_.path(), "second", timeRounds(3));
    EXPECT_EQ(second.wait(), kFolderInUseExit);
    const std::string refusal = readAll(second.err);
    EXPECT_NE(refusal.find("another copy of Quiverpop (process " + std::to_string(first.pid) +
                           ") is already using the data folder " + data().string()),
              std::string::npos)
        << refusal;
    EXPECT_EQ(readAll(second.out), "") << "the second copy played nothing";

    first.kill();
    EXPECT_EQ(first.wait(), -1);
    ASSERT_GE(stage, 1) << readAll(first.out).substr(0, 400);
    EXPECT_GE(storedFloat(data() / "progress.db", "ChanllengeState_Unit_KeyForTime30"), stage)
        << "the first copy's progress is saved";
}

TEST_F(SecondCopyRunTest, ACopyThatWasKilledLeavesTheFolderFreeForTheNext) {
    const Copy killed = start(dir_.path(), "killed", timeRounds(1000000));
    ASSERT_TRUE(holdsTheFolder(killed));
    killed.kill();
    killed.wait();

    const Copy next = start(dir_.path(), "next", timeRounds(2));
    EXPECT_EQ(next.wait(), 0) << readAll(next.err);
    EXPECT_NE(readAll(next.out).find("\"mode\":\"time\""), std::string::npos);
}

// A player's folder that the game cannot write in still plays, unsaved, as before.
TEST_F(SecondCopyRunTest, AFolderThatCannotBeLockedDoesNotStopThePlay) {
    fs::create_directories(data());
    fs::create_symlink(dir_.path() / "elsewhere", data() / DataFolderLock::kFileName);
    const Copy copy = start(dir_.path(), "copy", timeRounds(1));
    EXPECT_EQ(copy.wait(), 0) << readAll(copy.err);
    EXPECT_NE(readAll(copy.err).find("cannot lock the data folder"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.path() / "elsewhere")) << "the link was not followed";
}

}  // namespace
}  // namespace qp
