/*
 * Checks that a damaged or half-restored settings store comes back from its newest usable backup,
 * and that backups rotate and are made only when something new was saved. The tests build real
 * SQLite files in a temporary directory, spoil or remove some of them, then open the store again
 * and compare its values, the files left and the warnings logged. Where copies compete, each holds
 * a different number of coins, so the number read tells which one was used.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Passed to open() so that the name of a damaged file kept aside is known beforehand: 5 March
// 2024, 06:07:08 gives the ending 20240305-060708.
const std::chrono::system_clock::time_point kFixedNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;

// A missing file reads as an empty string, so a backup that was removed can still be compared
// before and after.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A real database, but not ours: it must not pass as a backup.
void writeForeignDatabase(const fs::path& file) {
    // SQLite would open an existing backup as it is and add the table beside its entries, leaving
    // it a good backup.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Reads a backup without opening it as a store, which would turn it into a live one.
int coinsIn(const fs::path& file) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened, has no such table or holds no coins, since the
    // callback runs only for a row found.
    int coins = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "SELECT value FROM entries WHERE key = 'coins'",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::stoi(values[0]);
                return 0;
            },
            &coins, nullptr);
    }
    // SQLite normally hands out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return coins;
}

class SettingsStoreBackupTest : public ::testing::Test {
  protected:
    fs::path storeFile() const { return dir_ / "settings.db"; }
    fs::path backup(int n) const { return SettingsStore::backupFile(storeFile(), n); }

    // One backup per value, oldest first: backup-1 ends up holding the last of them.
    void backUpEach(std::initializer_list<int> coins) {
        // Closed on return, so that tests can then overwrite the files.
        auto store = SettingsStore::open(storeFile(), kFixedNow);
        for (int c : coins) {
            // The values must differ from one to the next, as backUp() makes no copy when nothing
            // new was saved.
            store->setInt("coins", c);
            ASSERT_TRUE(store->backUp()) << "coins " << c;
        }
    }

    void damageStore() { writeBytes(storeFile(), "overwritten by a failing disk"); }

    std::set<std::string> filesInDir() const {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(dir_)) {
            names.insert(item.path().filename().string());
        }
        return names;
    }

    std::vector<std::string> problems() const {
        return log_.warningMessagesNaming(storeFile().string());
    }

    test::TempDir temp_;
    const fs::path dir_ = temp_.path();
    test::LogCapture log_;
};

// [SECTION] Restoring a damaged store

enum class BackupDamage { None, Garbage, ForeignDatabase, Missing };

struct RestoreCase {
    const char* name;
    // Entry n - 1 is for backup n, so the first is the newest.
    BackupDamage damage[SettingsStore::kBackupCount];
    int expectedCoins;   // 0: a fresh store
    int expectedBackup;  // 0: none used
};

// With 10, 20 and 30 backed up in turn, backup 1 holds 30, backup 2 holds 20 and backup 3 holds
// 10. In OnlyOldestGood the first two are spoilt, which leaves 10 from backup 3.
const RestoreCase kRestoreCases[] = {
    {"AllGood", {BackupDamage::None, BackupDamage::None, BackupDamage::None}, 30, 1},
    {"NewestGarbage", {BackupDamage::Garbage, BackupDamage::None, BackupDamage::None}, 20, 2},
    {"NewestForeign",
     {BackupDamage::ForeignDatabase, BackupDamage::None, BackupDamage::None},
     20,
     2},
    {"NewestMissing", {BackupDamage::Missing, BackupDamage::None, BackupDamage::None}, 20, 2},
    {"OnlyOldestGood",
     {BackupDamage::Garbage, BackupDamage::ForeignDatabase, BackupDamage::None},
     10,
     3},
    {"AllDamaged",
     {BackupDamage::Garbage, BackupDamage::ForeignDatabase, BackupDamage::Garbage},
     0,
     0},
};

class DamagedStoreRestoreTest : public SettingsStoreBackupTest,
                                public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(DamagedStoreRestoreTest, UsesTheNewestGoodBackupAndKeepsEveryFile) {
    const RestoreCase& c = GetParam();
    backUpEach({10, 20, 30});
    for (int n = 1; n <= SettingsStore::kBackupCount; ++n) {
        switch (c.damage[n - 1]) {
            case BackupDamage::None:
                break;
            case BackupDamage::Garbage:
                writeBytes(backup(n), "half a sector of nothing");
                break;
            case BackupDamage::ForeignDatabase:
                writeForeignDatabase(backup(n));
                break;
            case BackupDamage::Missing:
                fs::remove(backup(n));
                break;
        }
    }
    // Taken after the backups are spoilt and before the store is opened, so that any change the
    // restore makes to them shows, even to the bad ones.
    std::map<int, std::string> backupBytes;
    for (int n = 1; n <= SettingsStore::kBackupCount; ++n) backupBytes[n] = readBytes(backup(n));
    damageStore();

    {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("coins"), c.expectedCoins);
        // A missing key also reads as 0, so this tells a fresh store from one that saved 0.
        EXPECT_EQ(store->hasKey("coins"), c.expectedCoins != 0);
        store->setInt("stars", 2);
    }
    const auto reopened = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(reopened->getInt("stars"), 2) << "the restored store takes writes";

    const auto logged = problems();
    // One warning for both openings: the second finds a healthy store and has nothing to restore.
    ASSERT_EQ(logged.size(), 1u);
    if (c.expectedBackup != 0) {
        EXPECT_NE(logged[0].find("restored the backup '" + backup(c.expectedBackup).string()),
                  std::string::npos)
            << logged[0];
    } else {
        EXPECT_NE(logged[0].find("fresh store"), std::string::npos) << logged[0];
    }
    for (int n = 1; n <= SettingsStore::kBackupCount; ++n) {
        EXPECT_TRUE(readBytes(backup(n)) == backupBytes[n]) << "backup " << n << " changed";
    }
    EXPECT_EQ(readBytes(dir_ / "settings.db.damaged-20240305-060708"),
              "overwritten by a failing disk");
}

INSTANTIATE_TEST_SUITE_P(Backups, DamagedStoreRestoreTest, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SettingsStoreBackupTest, AHealthyStoreIgnoresItsBackups) {
    backUpEach({10});
    // Saved but not backed up, so the store holds 11 while backup 1 still holds 10.
    SettingsStore::open(storeFile(), kFixedNow)->setInt("coins", 11);
    EXPECT_EQ(SettingsStore::open(storeFile(), kFixedNow)->getInt("coins"), 11);
    EXPECT_TRUE(problems().empty());
}

// [SECTION] Making backups

TEST_F(SettingsStoreBackupTest, RotationKeepsTheThreeNewestCopies) {
    backUpEach({1, 2, 3, 4, 5});
    for (int n = 1; n <= SettingsStore::kBackupCount; ++n) {
        // After five copies, 5 is in backup 1, 4 in backup 2 and 3 in backup 3; 1 and 2 have been
        // rotated out.
        EXPECT_EQ(coinsIn(backup(n)), 6 - n) << "backup " << n;
    }
    EXPECT_EQ(filesInDir(),
              (std::set<std::string>{"settings.db", "settings.db-shm", "settings.db-wal",
                                     "settings.db.backup-1", "settings.db.backup-2",
                                     "settings.db.backup-3"}));
}

TEST_F(SettingsStoreBackupTest, NothingSavedSinceTheLastBackupMakesNoNewCopy) {
    auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setInt("coins", 1);
    ASSERT_TRUE(store->backUp());
    store->setInt("coins", 1);  // unchanged: not saved
    EXPECT_FALSE(store->backUp());
    // A second copy would have pushed the first one on to number 2.
    EXPECT_FALSE(fs::exists(backup(2)));
}

TEST_F(SettingsStoreBackupTest, CheckpointMakesABackupOfWhatWasSaved) {
    auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setInt("coins", 7);
    store->checkpoint();
    store.reset();
    EXPECT_EQ(coinsIn(backup(1)), 7);
}

// [SECTION] Kills mid-copy

TEST_F(SettingsStoreBackupTest, ACopyKilledMidBackupIsNeverUsedAndIsReplacedNextTime) {
    backUpEach({10});
    // What a kill leaves: a complete-looking newer copy under the temporary name.
    fs::copy_file(backup(1), storeFile().string() + ".backup-tmp");
    {
        // Changed to 99 so that using this copy by mistake would show in the coins.
        auto newer = SettingsStore::open(storeFile().string() + ".backup-tmp", kFixedNow);
        newer->setInt("coins", 99);
    }
    damageStore();
    const auto restored = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(restored->getInt("coins"), 10);

    restored->setInt("coins", 11);
    ASSERT_TRUE(restored->backUp());
    EXPECT_EQ(coinsIn(backup(1)), 11);
    EXPECT_FALSE(fs::exists(storeFile().string() + ".backup-tmp"));
}

TEST_F(SettingsStoreBackupTest, ARestoreKilledBeforeItsCopyWasInPlaceIsFinished) {
    backUpEach({10});
    fs::remove(storeFile());
    // With these gone too, nothing of the old store is left but its backup and the cut-off copy
    // written next.
    for (const char* companion : {"-wal", "-shm"}) fs::remove(storeFile().string() + companion);
    writeBytes(storeFile().string() + ".restore-tmp", "the first bytes of a copy");

    // A fresh store would give 0 here; 10 shows that a missing store file is filled from backup 1.
    EXPECT_EQ(SettingsStore::open(storeFile(), kFixedNow)->getInt("coins"), 10);
    EXPECT_FALSE(fs::exists(storeFile().string() + ".restore-tmp"));
    const auto logged = problems();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(backup(1).string()), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace qp
