#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace qp {

enum class ValueKind { Int, Float, String };

struct StoreEntry {
    std::string key;
    ValueKind kind = ValueKind::Int;
    std::int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// The persistent key-value store behind saved progress: one SQLite file, one row per key.
//
// Reads come from a cache loaded at open, so they are cheap enough for every frame. Each
// setter commits before it returns (a crash or power cut right after it keeps the value),
// unless a Batch is open: then the changes wait and are committed together, in one file
// sync, when the outermost batch closes. The engine holds one over each frame, so a frame
// that wins coins, stars and a level record pays for one sync, not one per key.
// A setter never throws: if the disk refuses the write, the value stays in the cache, the
// failure is logged once, and every change not yet saved is written again with the next
// setter call or checkpoint.
//
// Checkpoints and backups run on a thread of the store's own, through a connection of its
// own, so their file syncs never hold up a frame.
//
// Not thread-safe: use it from the game thread only.
class SettingsStore {
  public:
    // Entries larger than this are kept for the session only, so that one oversized value
    // cannot block every later save.
    static constexpr std::size_t kMaxSavedEntryBytes = 1024 * 1024;

    // How many copies backUp() rotates through: "<name>.backup-1" is the newest.
    static constexpr int kBackupCount = 3;

    // Opens (creating) the store file. Never throws: a file that is not a database, or fails
    // the full integrity check, is renamed to "<name>.damaged-<YYYYmmdd-HHMMSS>[-n]" (UTC;
    // kept, never deleted) and the newest backup that passes the same checks is copied in
    // its place; with no such backup a fresh store is opened. A missing store with a good
    // backup gets the backup. A file that cannot be read, a symbolic link, or a companion
    // that is not a regular file is left exactly as it is, and the store runs in memory
    // only, as it does when nothing else works. Either way one log line says which file,
    // what was wrong and which backup, if any, was used.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    // As above; `now` names a damaged file, so tests can fix the clock.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file,
                                               std::chrono::system_clock::time_point now);
    static std::unique_ptr<SettingsStore> openInMemory();

    // The steps of a recovery, in order; each leaves files that the next open() carries on
    // from. Not every recovery takes every step.
    enum class RecoveryStep { BackupCopied, StoreMovedAside, CompanionsMovedAside, CopyInPlace };
    using RecoveryHook = std::function<void(RecoveryStep)>;
    // Called after each step, so that a test can stop the process there. Empty by default.
    static void setRecoveryHook(RecoveryHook hook);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    class Batch {
      public:
        explicit Batch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SettingsStore& store_;
    };

    // A key that is absent, or holds another kind of value, reads as 0, 0.0f or "".
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // Writing a key with another kind replaces its value and kind.
    void setInt(std::string_view key, std::int32_t v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);

    bool hasKey(std::string_view key) const;
    std::vector<StoreEntry> entries() const;  // sorted by key

    // Folds the write-ahead log into the main file, then, when nothing is left unsaved and
    // something was saved since the last backup, makes one (backUp()). Call it at safe
    // moments (a round's end); setters never do it on their own. The call only commits what
    // is waiting (inside a batch, the batch's close does) and returns: the checkpoint and
    // the backup follow on the store's thread. Everything they move was already committed
    // durably, so a crash before they finish loses nothing.
    void checkpoint();
    // Returns once every checkpoint and backup asked for so far has finished.
    void waitForUpkeep();

    // Copies the saved store to "<name>.backup-1", shifting older copies down one place and
    // dropping the oldest. The copy is written under a temporary name, synced and checked
    // before it takes a backup name, so a kill mid-copy leaves the old backups as they were.
    // Skipped when nothing was saved since this session's last backup. Returns whether a
    // new copy was made. Waits for the copy, a full copy and a few syncs: call it at safe
    // moments only.
    bool backUp();
    static std::filesystem::path backupFile(const std::filesystem::path& file, int n);

    const std::filesystem::path& file() const;  // empty for openInMemory()
    bool persistent() const;                    // false when running in memory only
    // Why a store opened from a file keeps nothing this session, naming the file: for the
    // player to read. Empty when it is persistent() and for openInMemory().
    const std::string& unsavedReason() const;

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    class Database;
    class Upkeep;
    class Recovery;

    // A store in memory only, for `file`, which it cannot keep for the reason `why`; logged.
    static std::unique_ptr<SettingsStore> unsaved(const std::filesystem::path& file,
                                                  const std::string& why,
                                                  const std::string& details = {});

    SettingsStore(std::filesystem::path file, std::unique_ptr<Database> db, Cache cache);

    void put(std::string_view key, Value value);
    void savePending();
    void requestCheckpoint();

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    Cache cache_;
    std::set<std::string, std::less<>> pending_;  // changed in the cache, not yet on disk
    // One line per spell of failing saves, not one per write; the store's thread reads it too.
    std::atomic<bool> diskProblemLogged_ = false;
    bool savedSinceBackup_ = true;  // a session's first backUp() always copies
    bool checkpointAtBatchEnd_ = false;
    int batchDepth_ = 0;
    std::string unsavedReason_;
    std::unique_ptr<Upkeep> upkeep_;  // after db_: closing waits for its work first
};

}  // namespace qp
