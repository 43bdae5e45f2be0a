/*
 * Checks what a log file holds after the process writing it has been killed. Each run forks a
 * child that configures the log, writes some lines and kills itself, while the parent waits for
 * its end and then reads the file. The temporary directory belongs to the test, so several runs in
 * one test share the same log path.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/log.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child process that logs to `file` and is then killed with SIGKILL: no
// destructor, no flush at exit, as in a crash.
void runAndKill(const fs::path& file, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        log::configure(false, file);
        body();
        ::raise(SIGKILL);
    }
    // Waiting makes sure the child has written all it ever will before the file is read. The
    // status then shows that it died by a signal and did not exit normally.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

class LogFileTest : public ::testing::Test {
  protected:
    fs::path logFile() const { return dir_.path() / "quiverpop.log"; }
    test::TempDir dir_;
};

TEST_F(LogFileTest, AWarningIsOnDiskBeforeAKillRightAfterIt) {
    runAndKill(logFile(), [] {
        log::info("a quiet line first");
        // The warning must bring the info line before it to the disk as well, since nothing else
        // gets the time to do so.
        log::warn("the store could not be saved");
    });
    const std::string text = readAll(logFile());
    EXPECT_NE(text.find("a quiet line first"), std::string::npos) << text;
    EXPECT_NE(text.find("the store could not be saved"), std::string::npos) << text;
}

TEST_F(LogFileTest, QuietLinesReachTheDiskWithinASecond) {
    runAndKill(logFile(), [] {
        log::info("the round ended");
        // Half a second more than the promised one, so that a timed flush has happened before the
        // kill.
        std::this_thread::sleep_for(1500ms);
    });
    EXPECT_NE(readAll(logFile()).find("the round ended"), std::string::npos);
}

TEST_F(LogFileTest, ThePreviousRunsLogIsKept) {
    runAndKill(logFile(), [] { log::warn("first run"); });
    runAndKill(logFile(), [] { log::warn("second run"); });
    // Each start moves the log of the run before aside, over the one kept earlier: after the third
    // run, the second is the previous one and the first is gone.
    runAndKill(logFile(), [] { log::warn("third run"); });
    EXPECT_NE(readAll(logFile()).find("third run"), std::string::npos);
    const std::string previous = readAll(log::previousRunFile(logFile()));
    EXPECT_NE(previous.find("second run"), std::string::npos) << previous;
    EXPECT_EQ(previous.find("first run"), std::string::npos) << "one run back is kept, not all";
}

}  // namespace
}  // namespace qp
