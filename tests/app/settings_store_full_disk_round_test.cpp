/*
 * Plays a round while SQLite is told that the disk is full, then makes room and checks that the
 * result reaches the file. A wrapper around SQLite's default file layer is registered as the new
 * default before the session opens its store; it passes calls through and refuses writes while a
 * static flag is set. The tests read the file back through the ordinary layer, so they see what is
 * really saved rather than what the game holds in memory. The session has to end before the
 * wrapper is unregistered.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// A disk that fills up and empties again: SQLite's own file layer, with every write refused
// as SQLITE_FULL (what it reports for ENOSPC) while `full` is set. Installed as the default
// layer, so the game's store uses it without knowing.
class FullDiskVfs {
  public:
    // Static because SQLite calls the file methods as plain functions with no object to ask; one
    // switch therefore governs every file opened through the wrapper.
    static inline bool full = false;

    // Starts from a copy of the real layer, so whatever is not replaced here, such as deleting
    // files or telling the time, still goes to the real functions. The final 1 makes the copy the
    // default.
    FullDiskVfs() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.zName = "quiverpop-full-disk";
        // SQLite allocates this many bytes for each open file: our File first, then room for the
        // real layer's own file structure right behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = real_;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Makes the real layer the default again and clears the flag, which as a static would
    // otherwise stay set for the next test in the process.
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
        full = false;
    }
    // SQLite keeps the address of vfs_, so a copy would not be the registered object.
    FullDiskVfs(const FullDiskVfs&) = delete;

  private:
    // `base` must come first: SQLite hands back a sqlite3_file pointer, and real() casts it to a
    // File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out) {
        auto* file = reinterpret_cast<File*>(f);
        // The real file lives in the bytes straight after our File, the space that szOsFile
        // reserved.
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Taken from pAppData, since `vfs` is our copy and the real xOpen expects its own
        // structure.
        auto* underlying = static_cast<sqlite3_vfs*>(vfs->pAppData);
        const int rc = underlying->xOpen(underlying, name, file->real, flags, out);
        // SQLite closes a file whose pMethods is set, even when opening failed. Following the real
        // file's state means xClose is forwarded just when there is something to close.
        file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
        // Nothing is written before refusing, so the file keeps its earlier content. Reads, locks
        // and syncs go on working while full.
        if (full) return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), data, n, at);
    }

    // Version 2: the shared-memory calls that the write-ahead log needs, no memory mapping.
    static constexpr sqlite3_io_methods kMethods = {
        2,
        [](sqlite3_file* f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            f->pMethods = nullptr;
            return rc;
        },
        [](sqlite3_file* f, void* d, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xRead(real(f), d, n, at);
        },
        &write,
        [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        },
        [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        },
        [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        },
        [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file* f, int deleteFlag) {
            return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
        },
        nullptr,
        nullptr,
    };

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
};

// What another program reading the file would find saved, by key.
std::map<std::string, std::string> savedIn(const std::filesystem::path& file) {
    std::map<std::string, std::string> saved;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM entries", -1, &rows, nullptr);
        // `rows` stays null when the prepare fails, for example with no such table.
        while (rows && sqlite3_step(rows) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(rows, 1);
            // A NULL value is stored as empty text, so its key still counts as saved.
            saved[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
                text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(rows);
    }
    // Needed even when opening failed, since SQLite usually hands out a connection then too.
    sqlite3_close(db);
    return saved;
}

class FullDiskRoundTest : public test::SessionTest {
  protected:
    // The store's connection must close while its file layer still exists.
    void TearDown() override { endSession(); }
    std::filesystem::path storeFile() const { return data_.path() / "progress.db"; }

    // A member of the derived class, so it is destroyed before those of the base; hence the
    // session is ended in TearDown and not left to the destructors.
    FullDiskVfs disk_;
    test::LogCapture log_{256};
};

TEST_F(FullDiskRoundTest, ARoundPlaysOnWhileTheDiskIsFullAndItsProgressIsSavedOnceThereIsRoom) {
    const std::string stars = "Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode0";
    play("wait 1.5\npress play\npress Candy_GameMode\npress Level1\nwait 0.5\n");
    const auto before = savedIn(storeFile());
    ASSERT_EQ(before.count("Mode_LevelPlayed_Unit_KeyPlayed_Unit_KeyCandy_GameMode0"), 1u);
    // The stars must be missing at this point, or finding them later would prove nothing about the
    // round played on the full disk.
    ASSERT_EQ(before.count(stars), 0u);
    const std::uint64_t framesBefore = engine().clock().frameCount;

    FullDiskVfs::full = true;
    then("wait 22\n");  // the level's 20 s run out with no candy picked
    EXPECT_TRUE(object("Challenge_EndPanel").activeSelf()) << "the round came to its end";
    // 22 seconds at 60 frames each are 1320 frames: the failing writes did not stop the clock.
    EXPECT_GE(engine().clock().frameCount - framesBefore, 22u * 60);
    EXPECT_TRUE(engine().settings().hasKey(stars)) << "the result is held in memory";
    EXPECT_EQ(savedIn(storeFile()).count(stars), 0u) << "the disk was full";
    const auto problems = log_.warningMessagesNaming(storeFile().string());
    ASSERT_EQ(problems.size(), 1u) << "one line for the whole spell of failing writes";
    EXPECT_NE(problems[0].find("could not save (database or disk is full"), std::string::npos)
        << problems[0];

    FullDiskVfs::full = false;
    // A single unrelated write after room returns. No frame runs between it and the read below, so
    // this call itself has to bring the waiting result into the file.
    engine().settings().setInt("room_again", 1);
    const auto after = savedIn(storeFile());
    EXPECT_EQ(after.count(stars), 1u) << "the result reached while full is saved";
    EXPECT_EQ(after.count("room_again"), 1u);
    for (const auto& [key, value] : before) EXPECT_EQ(after.count(key), 1u) << key << " was lost";
    // Still the one warning from before: recovering must not add another that names the file.
    EXPECT_EQ(log_.warningMessagesNaming(storeFile().string()).size(), 1u);
    EXPECT_TRUE(log_.contains("saving works again"));
}

}  // namespace
}  // namespace qp
