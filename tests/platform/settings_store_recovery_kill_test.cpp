#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Step = SettingsStore::RecoveryStep;

const std::chrono::system_clock::time_point kFixedNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
constexpr const char* kDamagedBytes = "overwritten by a failing disk, page after page";

const Step kSteps[] = {Step::BackupCopied, Step::StoreMovedAside, Step::CompanionsMovedAside,
                       Step::CopyInPlace};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens the store in a child process that is killed (SIGKILL, no clean-up of any kind) the
// moment recovery reaches `killAt`. Returns whether it got there.
bool openAndKillAt(const fs::path& file, Step killAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        SettingsStore::setRecoveryHook([killAt](Step step) {
            if (step == killAt) ::raise(SIGKILL);
        });
        SettingsStore::open(file, kFixedNow);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a store that saved 10, 20 and 30 coins, one backup each, and then went bad looks like.
enum class Start { Damaged, DamagedWithALeftoverLog, Missing };

struct Scene {
    const char* name;
    Start start;
};

class RecoveryKillTest : public ::testing::TestWithParam<Scene> {
  protected:
    fs::path storeFile() const { return dir_.path() / "progress.db"; }

    void prepare() {
        {
            auto store = SettingsStore::open(storeFile(), kFixedNow);
            for (int coins : {10, 20, 30}) {
                store->setInt("coins", coins);
                ASSERT_TRUE(store->backUp());
            }
        }
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(storeFile().string() + suffix);
        switch (GetParam().start) {
            case Start::DamagedWithALeftoverLog:
                std::ofstream(storeFile().string() + "-wal") << "the log of a damaged store";
                [[fallthrough]];
            case Start::Damaged:
                std::ofstream(storeFile(), std::ios::trunc) << kDamagedBytes;
                break;
            case Start::Missing:
                fs::remove(storeFile());
                break;
        }
    }

    // The store opens with the newest backup's progress, the damaged bytes are kept, and the
    // backups still hold what they held.
    void expectNothingLost() {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("coins"), 30);
        EXPECT_FALSE(fs::exists(storeFile().string() + ".restore-tmp"));
        if (GetParam().start != Start::Missing) {
            EXPECT_TRUE(damagedBytesKept()) << "the damaged file is kept under some name";
        }
        for (int n = 0; n < 3; ++n) {
            store->setInt("coins", 31 + n);
            store->backUp();
        }
        EXPECT_EQ(SettingsStore::open(SettingsStore::backupFile(storeFile(), 3), kFixedNow)
                      ->getInt("coins"),
                  31)
            << "later backups are copies of the restored progress, not of a fresh store";
    }

    bool damagedBytesKept() const {
        for (const auto& item : fs::directory_iterator(dir_.path())) {
            const std::string name = item.path().filename();
            if (name.find(".damaged-") != std::string::npos && !name.ends_with("-wal") &&
                readBytes(item.path()) == kDamagedBytes)
                return true;
        }
        return false;
    }

    test::TempDir dir_;
    test::LogCapture log_{256};
};

TEST_P(RecoveryKillTest, AKillAtAnyStepOfARecoveryLosesNothing) {
    for (Step killAt : kSteps) {
        SCOPED_TRACE("killed at step " + std::to_string(static_cast<int>(killAt)));
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        prepare();
        openAndKillAt(storeFile(), killAt);
        expectNothingLost();
    }
}

// The start after a kill recovers too, and may be killed in turn.
TEST_P(RecoveryKillTest, AKillDuringTheRecoveryOfAKilledRecoveryLosesNothing) {
    for (Step first : kSteps) {
        for (Step second : kSteps) {
            SCOPED_TRACE("killed at steps " + std::to_string(static_cast<int>(first)) + " and " +
                         std::to_string(static_cast<int>(second)));
            fs::remove_all(dir_.path());
            fs::create_directories(dir_.path());
            prepare();
            openAndKillAt(storeFile(), first);
            openAndKillAt(storeFile(), second);
            expectNothingLost();
        }
    }
}

TEST_P(RecoveryKillTest, EveryStepIsReachedByOneOfTheStarts) {
    std::vector<Step> reached;
    for (Step killAt : kSteps) {
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        prepare();
        if (openAndKillAt(storeFile(), killAt)) reached.push_back(killAt);
    }
    // A missing store has nothing to move aside; the others take every step.
    const std::size_t expected = GetParam().start == Start::Missing ? 2 : 4;
    EXPECT_EQ(reached.size(), expected);
}

const Scene kScenes[] = {{"Damaged", Start::Damaged},
                         {"DamagedWithALeftoverLog", Start::DamagedWithALeftoverLog},
                         {"Missing", Start::Missing}};

INSTANTIATE_TEST_SUITE_P(Stores, RecoveryKillTest, ::testing::ValuesIn(kScenes),
                         [](const auto& scene) { return std::string(scene.param.name); });

}  // namespace
}  // namespace qp
