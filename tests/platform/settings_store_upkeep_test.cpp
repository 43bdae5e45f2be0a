#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

// Checkpoints and backups run on the store's own thread after the frame that asks for them.
namespace qp {
namespace {

namespace fs = std::filesystem;

// Reads a file without opening it as a store, which would turn a backup into a live one.
// -1: unreadable or no such key; -2: fails SQLite's integrity check.
int readInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    int found = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        const bool ok =
            sqlite3_step(check) == SQLITE_ROW &&
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(select) == SQLITE_ROW) found = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
        if (!ok) found = -2;
    }
    sqlite3_close(db);
    return found;
}

class SettingsStoreUpkeepTest : public ::testing::Test {
  protected:
    fs::path storeFile() const { return dir_ / "settings.db"; }
    fs::path backup(int n) const { return SettingsStore::backupFile(storeFile(), n); }

    // What a round's end does: its keys change in the frame, which asks for a checkpoint.
    static void endRound(SettingsStore& store, int round) {
        const SettingsStore::Batch frame(store);
        store.setInt("coins", round * 3);
        store.setInt("round", round);
        store.checkpoint();
    }

    test::TempDir temp_;
    const fs::path dir_ = temp_.path();
    test::LogCapture log_;
};

TEST_F(SettingsStoreUpkeepTest, ACheckpointAskedForInAFrameBacksUpThatFramesWrites) {
    auto store = SettingsStore::open(storeFile());
    endRound(*store, 4);
    store->waitForUpkeep();
    EXPECT_EQ(readInt(backup(1), "round"), 4);
    EXPECT_EQ(readInt(backup(1), "coins"), 12);
}

// Frames keep saving while the store's thread folds the log and copies the file: no save may
// fail for it, and the newest backup holds the last round. (A backup that starts late may
// already hold a later round than the one that asked for it.)
TEST_F(SettingsStoreUpkeepTest, FramesSaveWhileCheckpointsAndBackupsRun) {
    auto store = SettingsStore::open(storeFile());
    constexpr int kRounds = 40;
    for (int round = 1; round <= kRounds; ++round) {
        endRound(*store, round);
        for (int frame = 0; frame < 5; ++frame) {
            const SettingsStore::Batch batch(*store);
            store->setInt("frame", round * 100 + frame);
        }
    }
    store->waitForUpkeep();
    for (const auto& m : log_.warningMessagesNaming(storeFile().string())) ADD_FAILURE() << m;
    EXPECT_EQ(readInt(backup(1), "round"), kRounds);
    EXPECT_GE(readInt(backup(2), "round"), 1);
    store.reset();
    EXPECT_EQ(SettingsStore::open(storeFile())->getInt("frame"), kRounds * 100 + 4);
}

// A kill at any moment after a round's end frame, while the checkpoint and the backup may be
// half done, loses none of the round and leaves every backup whole.
TEST_F(SettingsStoreUpkeepTest, AKillRightAfterARoundEndLosesNothing) {
    {
        auto store = SettingsStore::open(storeFile());
        for (int round = 1; round <= SettingsStore::kBackupCount; ++round) endRound(*store, round);
    }
    for (int kill = 0; kill < 24; ++kill) {
        const int round = 10 + kill;
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            auto store = SettingsStore::open(storeFile());
            endRound(*store, round);
            ::usleep(static_cast<useconds_t>(kill * 250));  // 0 to 6 ms into the upkeep
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        // A kill between the renames of the rotation leaves a gap in the numbers.
        int backups = 0;
        for (int n = 1; n <= SettingsStore::kBackupCount; ++n) {
            if (!fs::exists(backup(n))) continue;
            ++backups;
            EXPECT_GE(readInt(backup(n), "round"), 1) << "kill " << kill << ", backup " << n;
        }
        EXPECT_GE(backups, SettingsStore::kBackupCount - 1) << "kill " << kill;
        const auto reopened = SettingsStore::open(storeFile());
        EXPECT_EQ(reopened->getInt("round"), round) << "kill " << kill;
        EXPECT_EQ(reopened->getInt("coins"), round * 3) << "kill " << kill;
    }
    EXPECT_TRUE(log_.warningMessagesNaming(storeFile().string()).empty());
}

}  // namespace
}  // namespace qp
