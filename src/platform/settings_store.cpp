#include "platform/settings_store.hpp"

#include "platform/log.hpp"
#include "platform/serial_worker.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace qp {

namespace fs = std::filesystem;

namespace {

// [SECTION] File format and tuning

// The same type as SettingsStore::Value, for the helpers below.
using Value = std::variant<std::int32_t, float, std::string>;

// Stored in the file: never renumber.
enum KindCode : int { kIntCode = 0, kFloatCode = 1, kStringCode = 2 };

constexpr const char* kCreateTableSql =
    "CREATE TABLE IF NOT EXISTS entries("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAllSql = "SELECT key, kind, value FROM entries";
constexpr const char* kUpsertSql =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

// Caps the write-ahead log that a long session without checkpoints leaves behind.
constexpr const char* kWalSizeLimitSql = "PRAGMA journal_size_limit = 1048576";

// Setters run mid-frame: a write lock held by another process fails the write at once (it
// is retried with the next change) instead of stalling the frame. Opening, checkpoints and
// closing happen at safe moments and may wait.
constexpr int kInFrameBusyTimeoutMs = 0;
constexpr int kSafeMomentBusyTimeoutMs = 1000;
constexpr int kCheckpointAttempts = 200;
constexpr std::chrono::milliseconds kCheckpointRetryPause{5};

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A copy being made or restored lives under these names until it is complete and synced.
constexpr const char* kBackupTempSuffix = ".backup-tmp";
constexpr const char* kRestoreTempSuffix = ".restore-tmp";

template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// [SECTION] SQLite handles

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class Problem { Damaged, Unavailable };

struct Failure {
    Problem problem;
    std::string reason;  // reads after the file name: "is not a database (...)"
};

std::string describe(sqlite3* db, int rc) {
    return std::string(sqlite3_errmsg(db)) + ", SQLite code " + std::to_string(rc);
}

// Only what says "this file is not a usable store" moves the file aside; a busy lock, a
// read-only disk or an I/O error leaves a possibly good file where it is.
Failure classify(sqlite3* db, int rc) {
    const std::string detail = describe(db, rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return {Problem::Damaged, "is not a database (" + detail + ")"};
        case SQLITE_CORRUPT:
        case SQLITE_TOOBIG:  // a record whose length field was damaged
            return {Problem::Damaged, "is corrupt (" + detail + ")"};
        case SQLITE_CANTOPEN:
            // A missing permission or a folder SQLite cannot write in: the file itself may
            // well be good.
            return {Problem::Unavailable, "cannot be opened (" + detail + ")"};
        case SQLITE_ERROR:
            // A damaged header can claim a format no SQLite knows; left in place, the file
            // would keep every later session from saving anything.
            if (detail.find("unsupported file format") != std::string::npos ||
                detail.find("malformed") != std::string::npos)
                return {Problem::Damaged, "is damaged (" + detail + ")"};
            return {Problem::Unavailable, "cannot be used (" + detail + ")"};
        default:
            return {Problem::Unavailable, "cannot be used (" + detail + ")"};
    }
}

// Runs a statement that returns no rows of interest and resets it for reuse.
int run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

std::string columnBytes(sqlite3_stmt* row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    const int size = sqlite3_column_bytes(row, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

std::string utcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

SettingsStore::RecoveryHook& recoveryHook() {
    static SettingsStore::RecoveryHook hook;
    return hook;
}

void reached(SettingsStore::RecoveryStep step) {
    if (recoveryHook()) recoveryHook()(step);
}

// "<file>.damaged-STAMP[-n]", the first such name under which neither the file nor any of
// its companions exists yet.
fs::path asideName(const fs::path& file, std::chrono::system_clock::time_point now) {
    const std::string base = file.string() + ".damaged-" + utcStamp(now);
    std::error_code ec;
    const auto taken = [&ec](const fs::path& name) {
        if (fs::exists(fs::symlink_status(name, ec))) return true;
        for (const char* suffix : kCompanionSuffixes) {
            if (fs::exists(fs::symlink_status(name.string() + suffix, ec))) return true;
        }
        return false;
    };
    fs::path target = base;
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

// Renames the SQLite companions of `file` to those of `target`. A fresh or restored store
// must not meet an old WAL: SQLite would replay it into the wrong file or delete it.
std::optional<std::string> moveCompanions(const fs::path& file, const fs::path& target) {
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, target.string() + suffix, ec);
        if (ec) return "could not move '" + companion.string() + "' aside: " + ec.message();
    }
    return std::nullopt;
}

struct MovedAside {
    fs::path target;
    std::string error;  // empty when the file and its companions all moved
};

// The file first, then its companions: a kill in between leaves companions without their
// file, which the next open sets aside before anything else.
MovedAside moveAside(const fs::path& file, std::chrono::system_clock::time_point now) {
    const fs::path target = asideName(file, now);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return {{}, ec.message()};
    reached(SettingsStore::RecoveryStep::StoreMovedAside);
    if (auto error = moveCompanions(file, target)) {
        return {target, "moved it to '" + target.string() + "' but " + *error};
    }
    reached(SettingsStore::RecoveryStep::CompanionsMovedAside);
    return {target, {}};
}

bool existsHere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path withSuffix(const fs::path& file, const char* suffix) {
    return file.string() + suffix;
}

bool syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A rename is only durable once the directory holding it is synced.
bool syncDirectoryOf(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return syncPath(dir, O_RDONLY | O_DIRECTORY);
}

void removeWithCompanions(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) fs::remove(withSuffix(file, suffix), ec);
}

// A complete, synced copy of `from` under `temp`; `temp` is only ever a copy, so a kill
// mid-way costs nothing.
std::optional<std::string> copyDurably(const fs::path& from, const fs::path& temp) {
    std::error_code ec;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (ec) return "could not copy it: " + ec.message();
    if (!syncPath(temp, O_RDONLY)) return "could not sync its copy '" + temp.string() + "'";
    return std::nullopt;
}

std::optional<std::string> putInPlace(const fs::path& temp, const fs::path& file) {
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) return "could not put its copy in place: " + ec.message();
    syncDirectoryOf(file);
    reached(SettingsStore::RecoveryStep::CopyInPlace);
    return std::nullopt;
}

std::string linkProblem(const fs::path& link) {
    std::error_code ec;
    return "'" + link.string() + "' is a symbolic link (to '" +
           fs::read_symlink(link, ec).string() + "'), which the store does not follow";
}

// What keeps the store at `file` from being opened where it stands, without calling it
// damaged: such a file is left exactly where it is. SQLite follows a link and puts its
// companions beside the link's target, outside the data folder, so links are not opened.
std::optional<std::string> refusedPlace(const fs::path& file) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) return linkProblem(file);
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = file.string() + suffix;
        const fs::file_status status = fs::symlink_status(companion, ec);
        if (fs::is_symlink(status)) return linkProblem(companion);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return "'" + companion.string() + "' is not a regular file";
    }
    if (fs::is_regular_file(fs::symlink_status(file, ec)) && ::access(file.c_str(), R_OK) != 0)
        return "'" + file.string() + "' cannot be read (" + std::strerror(errno) + ")";
    return std::nullopt;
}

// Shifts "<name>.backup-1".."-<n-1>" down one place (dropping the oldest) and puts `copy` in
// as the newest. A kill between the renames loses no copy but the oldest.
std::optional<std::string> rotateIn(const fs::path& copy, const fs::path& file) {
    std::error_code ec;
    for (int n = SettingsStore::kBackupCount; n > 1; --n) {
        const fs::path older = SettingsStore::backupFile(file, n - 1);
        if (!fs::exists(fs::symlink_status(older, ec))) continue;
        fs::rename(older, SettingsStore::backupFile(file, n), ec);
        if (ec) return "could not rename '" + older.string() + "': " + ec.message();
    }
    fs::rename(copy, SettingsStore::backupFile(file, 1), ec);
    if (ec) return "could not rename '" + copy.string() + "': " + ec.message();
    if (!syncDirectoryOf(file)) return "could not sync the directory of the backups";
    return std::nullopt;
}

}  // namespace

// [SECTION] The database behind a persistent store

class SettingsStore::Database {
  public:
    struct Opened {
        std::unique_ptr<Database> db;
        Cache cache;
        std::optional<Failure> failure;
    };

    static Opened open(const fs::path& file);
    // A second connection to a store that open() accepted, for the store's thread; it may
    // wait for locks. Null if the file cannot be opened.
    static std::unique_ptr<Database> attach(const fs::path& file);
    // Reads `file` without changing it: nullopt when it passes the integrity check and
    // holds our table.
    static std::optional<Failure> inspect(const fs::path& file);

    // Writes the cached values of `keys` in one transaction; nothing is written on failure.
    std::optional<std::string> write(const std::set<std::string, std::less<>>& keys,
                                     const Cache& cache);
    std::optional<std::string> checkpoint();
    // A consistent snapshot of what is saved (the write-ahead log included) into `target`,
    // which must not exist yet.
    std::optional<std::string> copyTo(const fs::path& target);
    void setBusyTimeout(int ms) { sqlite3_busy_timeout(conn_.get(), ms); }

  private:
    explicit Database(Connection conn) : conn_(std::move(conn)) {}

    void configureConnection();
    std::optional<Failure> checkIntegrity();
    enum class Table { MayBeAbsent, Required };
    std::optional<Failure> checkLayout(Table table);
    std::optional<Failure> checkEmpty();
    std::optional<Failure> prepareForWrites();
    std::optional<Failure> load(Cache& cache, const fs::path& file);
    int prepare(const char* sql, Statement& statement);
    int upsert(const std::string& key, const Value& value);

    Connection conn_;
    Statement upsert_, begin_, commit_, rollback_;
};

SettingsStore::Database::Opened SettingsStore::Database::open(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        const bool directory = fs::is_directory(status);
        return {{},
                {},
                Failure{Problem::Damaged,
                        directory ? "is a directory, not a store file" : "is not a regular file"}};
    }
    // SQLite takes a file shorter than its header for an empty database and writes over it;
    // such a file is what is left of a store, so it is kept like any damaged one.
    constexpr std::uintmax_t kHeaderBytes = 100;
    if (fs::is_regular_file(status)) {
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size > 0 && size < kHeaderBytes)
            return {{},
                    {},
                    Failure{Problem::Damaged, "is cut short (" + std::to_string(size) + " bytes)"}};
    }
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Database> db(new Database(Connection(raw)));
    if (rc != SQLITE_OK) return {{}, {}, classify(raw, rc)};

    // The checks only read: a file found damaged is kept exactly as it was found.
    db->configureConnection();
    Cache cache;
    std::optional<Failure> failure = db->checkIntegrity();
    if (!failure) failure = db->checkLayout(Table::MayBeAbsent);
    if (!failure) failure = db->prepareForWrites();
    if (!failure) failure = db->load(cache, file);
    if (failure) return {{}, {}, std::move(failure)};
    db->setBusyTimeout(kInFrameBusyTimeoutMs);
    return {std::move(db), std::move(cache), std::nullopt};
}

std::unique_ptr<SettingsStore::Database> SettingsStore::Database::attach(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Database> db(new Database(Connection(raw)));
    if (rc != SQLITE_OK) return nullptr;
    db->configureConnection();
    // Reading the schema opens the write-ahead log; a checkpoint before that does nothing.
    if (db->checkLayout(Table::Required)) return nullptr;
    return db;
}

void SettingsStore::Database::configureConnection() {
    sqlite3* db = conn_.get();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kSafeMomentBusyTimeoutMs);
    // Keep the log files on close: a failed open then leaves a damaged file's log as it was
    // found (SQLite would delete it), and a store whose directory turned read-only can still
    // open, as it needs no new files.
    int persistWal = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    // Checkpoints cost several syncs; they run only when the game calls checkpoint().
    sqlite3_wal_autocheckpoint(db, 0);
}

std::optional<Failure> SettingsStore::Database::checkIntegrity() {
    Statement check;
    // The full check, not quick_check: that one misses damage inside indexes and records,
    // which would then be used and copied into every backup.
    int rc = prepare("PRAGMA integrity_check(1)", check);
    if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return classify(conn_.get(), rc);
    const std::string verdict = columnBytes(check.get(), 0);
    if (verdict == "ok") return std::nullopt;
    return Failure{Problem::Damaged, "fails the integrity check (" + verdict + ")"};
}

// A database made by something else may sit at our path; it must not be written to.
std::optional<Failure> SettingsStore::Database::checkLayout(Table table) {
    Statement probe;
    int rc = prepare("SELECT 1 FROM sqlite_schema WHERE name = 'entries'", probe);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe.get());
    if (rc == SQLITE_DONE && table == Table::Required) {
        return Failure{Problem::Damaged, "has no 'entries' table"};
    }
    if (rc == SQLITE_DONE) return checkEmpty();  // a new store, unless it holds other tables
    if (rc != SQLITE_ROW) return classify(conn_.get(), rc);
    Statement upsert;
    rc = prepare(kUpsertSql, upsert);
    if (rc == SQLITE_OK) return std::nullopt;
    if (rc != SQLITE_ERROR) return classify(conn_.get(), rc);
    return Failure{Problem::Damaged,
                   "has an 'entries' table of another program (" + describe(conn_.get(), rc) + ")"};
}

std::optional<Failure> SettingsStore::Database::checkEmpty() {
    Statement probe;
    int rc = prepare("SELECT name FROM sqlite_schema LIMIT 1", probe);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) return classify(conn_.get(), rc);
    return Failure{Problem::Damaged, "is a database of another program (it holds '" +
                                         columnBytes(probe.get(), 0) + "' and no 'entries')"};
}

std::optional<Failure> SettingsStore::Database::prepareForWrites() {
    sqlite3* db = conn_.get();
    for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                            kWalSizeLimitSql, kCreateTableSql}) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return classify(db, rc);
    }
    int rc = prepare(kUpsertSql, upsert_);
    if (rc == SQLITE_OK) rc = prepare("BEGIN IMMEDIATE", begin_);
    if (rc == SQLITE_OK) rc = prepare("COMMIT", commit_);
    if (rc == SQLITE_OK) rc = prepare("ROLLBACK", rollback_);
    if (rc != SQLITE_OK) return classify(db, rc);
    return std::nullopt;
}

namespace {

std::optional<Value> decodeValue(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const int valueType = sqlite3_column_type(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case kIntCode: {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(v);
        }
        case kFloatCode:
            // SQLite stores a NaN as NULL.
            if (valueType == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            return static_cast<float>(sqlite3_column_double(row, 2));
        case kStringCode:
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return std::nullopt;
            return columnBytes(row, 2);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<Failure> SettingsStore::Database::load(Cache& cache, const fs::path& file) {
    Statement select;
    int rc = prepare(kSelectAllSql, select);
    if (rc != SQLITE_OK) return classify(conn_.get(), rc);
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        auto value = decodeValue(select.get());
        if (!value || sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
            ++skipped;
            continue;
        }
        cache.insert_or_assign(columnBytes(select.get(), 0), std::move(*value));
    }
    if (rc != SQLITE_DONE) return classify(conn_.get(), rc);
    if (skipped > 0) {
        log::warn("Settings store '{}': skipped {} entries of unknown kind or with a bad value",
                  file.string(), skipped);
    }
    return std::nullopt;
}

std::optional<Failure> SettingsStore::Database::inspect(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db{Connection(raw)};
    if (rc != SQLITE_OK) return classify(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    std::optional<Failure> failure = db.checkIntegrity();
    if (!failure) failure = db.checkLayout(Table::Required);
    return failure;
}

std::optional<std::string> SettingsStore::Database::copyTo(const fs::path& target) {
    Statement vacuum;
    int rc = prepare("VACUUM INTO ?1", vacuum);
    if (rc == SQLITE_OK) {
        const std::string name = target.string();
        sqlite3_bind_text64(vacuum.get(), 1, name.data(), name.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
        rc = run(vacuum.get());
    }
    if (rc == SQLITE_DONE || rc == SQLITE_OK) return std::nullopt;
    return describe(conn_.get(), rc);
}

int SettingsStore::Database::prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc =
        sqlite3_prepare_v3(conn_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc;
}

int SettingsStore::Database::upsert(const std::string& key, const Value& value) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::visit(Overloaded{
                   [s](std::int32_t v) {
                       sqlite3_bind_int(s, 2, kIntCode);
                       sqlite3_bind_int(s, 3, v);
                   },
                   [s](float v) {
                       sqlite3_bind_int(s, 2, kFloatCode);
                       sqlite3_bind_double(s, 3, static_cast<double>(v));
                   },
                   [s](const std::string& v) {
                       sqlite3_bind_int(s, 2, kStringCode);
                       sqlite3_bind_text64(s, 3, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
                   },
               },
               value);
    const int rc = run(s);
    sqlite3_clear_bindings(s);  // the bound text belongs to the cache
    return rc;
}

std::optional<std::string> SettingsStore::Database::write(
    const std::set<std::string, std::less<>>& keys, const Cache& cache) {
    sqlite3* db = conn_.get();
    int rc = run(begin_.get());
    if (rc != SQLITE_DONE) return describe(db, rc);
    for (const std::string& key : keys) {
        const auto cached = cache.find(key);
        if (cached != cache.end()) rc = upsert(key, cached->second);
        if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = run(commit_.get());
    if (rc == SQLITE_DONE) return std::nullopt;
    std::string error = describe(db, rc);
    if (!sqlite3_get_autocommit(db)) run(rollback_.get());
    return error;
}

// PASSIVE, not TRUNCATE: the next commits then overwrite the log in place, and syncing
// overwritten blocks is cheaper than syncing a file that grows (0.20 against 0.27 ms a
// write, measured on ext4).
// It runs on the store's thread, so it may wait: a frame that commits at the same moment makes
// a passive checkpoint give up at once with SQLITE_BUSY, and it tries again shortly after.
std::optional<std::string> SettingsStore::Database::checkpoint() {
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < kCheckpointAttempts && (rc & 0xff) == SQLITE_BUSY; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kCheckpointRetryPause);
        rc = sqlite3_wal_checkpoint_v2(conn_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                       nullptr);
    }
    if (rc == SQLITE_OK) return std::nullopt;
    return describe(conn_.get(), rc);
}

// [SECTION] Checkpoints and backups on the store's thread

// Everything in here is touched by the store's thread only, apart from the flag shared with
// the game thread's saves.
class SettingsStore::Upkeep {
  public:
    Upkeep(fs::path file, std::atomic<bool>& diskProblemLogged)
        : file_(std::move(file)), diskProblemLogged_(diskProblemLogged) {}

    // `saved`: whether anything was saved since the previous request. `nothingWaiting`:
    // whether every change was saved, which a backup needs to be worth making.
    void checkpoint(bool saved, bool nothingWaiting) {
        worker_.post([this, saved, nothingWaiting] {
            backupOwed_ = backupOwed_ || saved;
            if (foldLog() && nothingWaiting) backUp();
        });
    }
    bool backUpAndWait(bool saved) {
        bool made = false;
        worker_.post([this, saved, &made] {
            backupOwed_ = backupOwed_ || saved;
            made = backUp();
        });
        worker_.waitUntilIdle();
        return made;
    }
    void waitUntilIdle() { worker_.waitUntilIdle(); }

  private:
    Database* connection() {
        if (!db_) db_ = Database::attach(file_);
        return db_.get();
    }
    bool foldLog();
    bool backUp();

    fs::path file_;
    std::atomic<bool>& diskProblemLogged_;
    std::unique_ptr<Database> db_;
    bool backupOwed_ = false;
    bool backupProblemLogged_ = false;
    SerialWorker worker_;  // last: it finishes its jobs before the members above go
};

bool SettingsStore::Upkeep::foldLog() {
    Database* db = connection();
    const auto error = db ? db->checkpoint() : std::optional<std::string>("cannot open the file");
    if (!error) return true;
    if (!diskProblemLogged_.exchange(true)) {
        log::warn(
            "Settings store '{}': checkpoint failed ({}); saved values stay in the "
            "write-ahead log",
            file_.string(), *error);
    }
    return false;
}

bool SettingsStore::Upkeep::backUp() {
    Database* db = connection();
    if (!db || !backupOwed_) return false;
    const fs::path temp = withSuffix(file_, kBackupTempSuffix);
    std::error_code ec;
    fs::remove(temp, ec);  // left by a backup that was killed: never a complete copy
    std::optional<std::string> error = db->copyTo(temp);
    if (!error && !syncPath(temp, O_RDONLY)) error = "could not sync '" + temp.string() + "'";
    if (!error) {
        if (const auto bad = Database::inspect(temp)) error = "the copy " + bad->reason;
    }
    if (!error) error = rotateIn(temp, file_);
    if (error) {
        fs::remove(temp, ec);
        if (!backupProblemLogged_) {
            log::warn("Settings store '{}': backup failed ({}); the older backups are kept",
                      file_.string(), *error);
            backupProblemLogged_ = true;
        }
        return false;
    }
    backupProblemLogged_ = false;
    backupOwed_ = false;
    return true;
}

// [SECTION] The store

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    return open(file, std::chrono::system_clock::now());
}

fs::path SettingsStore::backupFile(const fs::path& file, int n) {
    return file.string() + ".backup-" + std::to_string(n);
}

// [SECTION] Recovery
//
// Each step of a recovery is one rename or one synced copy, and the files it leaves are read
// again by the next open(), so a recovery killed at any moment is finished by the next start:
// see docs/safety.md for the states and steps.

class SettingsStore::Recovery {
  public:
    Recovery(const fs::path& file, std::chrono::system_clock::time_point now)
        : file_(file), now_(now) {}

    std::unique_ptr<SettingsStore> openMissing();
    std::unique_ptr<SettingsStore> recoverDamaged(const Failure& failure);

  private:
    // Opens the newest good copy in the store's place: a complete copy that an interrupted
    // restore left behind, else the newest backup that passes inspect(). A damaged file still
    // in the store's place is moved aside just before the copy goes in.
    Database::Opened restore();
    std::optional<std::string> useCopy(const fs::path& copy);
    std::unique_ptr<SettingsStore> make(Database::Opened& opened) const {
        return std::unique_ptr<SettingsStore>(
            new SettingsStore(file_, std::move(opened.db), std::move(opened.cache)));
    }
    std::unique_ptr<SettingsStore> inMemory(const std::string& why,
                                            const std::string& details = {}) const {
        return unsaved(file_, why, details);
    }
    std::unique_ptr<SettingsStore> fresh(const std::string& what);

    const fs::path& file_;
    std::chrono::system_clock::time_point now_;
    const fs::path temp_ = withSuffix(file_, kRestoreTempSuffix);
    bool damagedInPlace_ = false;
    fs::path keptAs_;         // where the damaged file went
    fs::path used_;           // the copy restored
    std::string notes_;       // why newer copies were passed over
    std::string stuckError_;  // a step that failed half-way: the files must stay as they are
};

SettingsStore::Database::Opened SettingsStore::Recovery::restore() {
    std::vector<fs::path> copies{temp_};
    for (int n = 1; n <= kBackupCount; ++n) copies.push_back(backupFile(file_, n));
    for (const fs::path& copy : copies) {
        if (!existsHere(copy)) continue;
        std::optional<std::string> problem;
        if (const auto bad = Database::inspect(copy)) problem = bad->reason;
        if (!problem) problem = useCopy(copy);
        if (!stuckError_.empty()) break;
        if (!problem) {
            Database::Opened restored = Database::open(file_);
            if (!restored.failure) {
                used_ = copy;
                return restored;
            }
            problem = "its copy " + restored.failure->reason;
            removeWithCompanions(file_);  // only the copy: the backup itself stays
        }
        notes_ += "; passed over '" + copy.string() + "', which " + *problem;
        std::error_code ec;
        if (copy == temp_) fs::remove(temp_, ec);
    }
    return {{}, {}, Failure{Problem::Damaged, "no good backup"}};
}

std::optional<std::string> SettingsStore::Recovery::useCopy(const fs::path& copy) {
    if (copy != temp_) {
        if (auto problem = copyDurably(copy, temp_)) return problem;
        reached(RecoveryStep::BackupCopied);
    }
    if (damagedInPlace_) {
        const MovedAside moved = moveAside(file_, now_);
        if (!moved.error.empty()) {
            stuckError_ = "could not be moved aside (" + moved.error + ")";
            return stuckError_;
        }
        keptAs_ = moved.target;
        damagedInPlace_ = false;
    }
    if (auto problem = putInPlace(temp_, file_)) stuckError_ = *problem;
    return stuckError_.empty() ? std::nullopt : std::optional(stuckError_);
}

std::unique_ptr<SettingsStore> SettingsStore::Recovery::fresh(const std::string& what) {
    Database::Opened opened = Database::open(file_);
    if (opened.failure) {
        // A store that was only missing has nothing more to tell than why none opens here.
        if (what.empty()) return inMemory(opened.failure->reason, notes_);
        return inMemory(what + ", but a fresh store " + opened.failure->reason + " either", notes_);
    }
    if (!what.empty()) {
        log::warn("Settings store '{}' {} and started a fresh store{}", file_.string(), what,
                  notes_);
    }
    return make(opened);
}

// No store in its place: a first start, or a recovery that stopped before its copy was in.
std::unique_ptr<SettingsStore> SettingsStore::Recovery::openMissing() {
    std::string what;
    const bool companionsLeft =
        std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes),
                    [this](const char* suffix) { return existsHere(file_.string() + suffix); });
    if (companionsLeft) {
        const fs::path target = asideName(file_, now_);
        if (auto error = moveCompanions(file_, target)) {
            return inMemory("is missing and " + *error);
        }
        what = "was missing; kept the log files it left as '" + target.string() + "-wal'";
    }
    const bool resuming = existsHere(temp_);
    Database::Opened restored = restore();
    if (!restored.failure) {
        log::warn("Settings store '{}' {}; restored the backup '{}'{}", file_.string(),
                  resuming ? "was being restored when the game stopped" : "was missing",
                  used_.string(), notes_);
        return make(restored);
    }
    if (!stuckError_.empty()) {
        return inMemory("is missing and its backup " + stuckError_);
    }
    if (what.empty() && !notes_.empty()) what = "was missing";
    return fresh(what);
}

std::unique_ptr<SettingsStore> SettingsStore::Recovery::recoverDamaged(const Failure& failure) {
    damagedInPlace_ = true;
    Database::Opened restored = restore();
    if (!restored.failure) {
        log::warn("Settings store '{}' {}; kept it as '{}' and restored the backup '{}'{}",
                  file_.string(), failure.reason, keptAs_.string(), used_.string(), notes_);
        return make(restored);
    }
    if (damagedInPlace_ && stuckError_.empty()) {
        const MovedAside moved = moveAside(file_, now_);
        if (moved.error.empty())
            keptAs_ = moved.target;
        else
            stuckError_ = "could not be moved aside (" + moved.error + ")";
    }
    if (!stuckError_.empty()) {
        return inMemory(failure.reason + " and " + stuckError_);
    }
    return fresh(failure.reason + "; kept it as '" + keptAs_.string() + "'");
}

void SettingsStore::setRecoveryHook(RecoveryHook hook) {
    recoveryHook() = std::move(hook);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file,
                                                   std::chrono::system_clock::time_point now) {
    if (const auto refused = refusedPlace(file))
        return unsaved(file, "cannot be used: " + *refused + "; it is left as it is");
    Recovery recovery(file, now);
    if (!existsHere(file)) return recovery.openMissing();
    Database::Opened first = Database::open(file);
    if (!first.failure) {
        std::error_code ec;
        fs::remove(withSuffix(file, kRestoreTempSuffix), ec);  // a restore that was not needed
        return std::unique_ptr<SettingsStore>(
            new SettingsStore(file, std::move(first.db), std::move(first.cache)));
    }
    if (first.failure->problem == Problem::Damaged) return recovery.recoverDamaged(*first.failure);
    return unsaved(file, first.failure->reason + "; it is left as it is");
}

std::unique_ptr<SettingsStore> SettingsStore::unsaved(const fs::path& file, const std::string& why,
                                                      const std::string& details) {
    log::error("Settings store '{}' {}{}; progress will not be kept this session", file.string(),
               why, details);
    std::unique_ptr<SettingsStore> store(new SettingsStore(file, {}, {}));
    store->unsavedReason_ = "'" + file.string() + "' " + why;
    return store;
}

const std::string& SettingsStore::unsavedReason() const {
    return unsavedReason_;
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore({}, {}, {}));
}

SettingsStore::SettingsStore(fs::path file, std::unique_ptr<Database> db, Cache cache)
    : file_(std::move(file)), db_(std::move(db)), cache_(std::move(cache)) {
    if (db_) upkeep_ = std::make_unique<Upkeep>(file_, diskProblemLogged_);
}

SettingsStore::~SettingsStore() {
    if (!db_ || pending_.empty()) return;
    db_->setBusyTimeout(kSafeMomentBusyTimeoutMs);
    savePending();
    if (!pending_.empty()) {
        log::error("Settings store '{}': {} changes could not be saved before closing",
                   file_.string(), pending_.size());
    }
}

std::int32_t SettingsStore::getInt(std::string_view key) const {
    const auto it = cache_.find(key);
    const auto* v = it == cache_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

float SettingsStore::getFloat(std::string_view key) const {
    const auto it = cache_.find(key);
    const auto* v = it == cache_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::string SettingsStore::getString(std::string_view key) const {
    const auto it = cache_.find(key);
    const auto* v = it == cache_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

void SettingsStore::setInt(std::string_view key, std::int32_t v) {
    put(key, v);
}

void SettingsStore::setFloat(std::string_view key, float v) {
    put(key, v);
}

void SettingsStore::setString(std::string_view key, std::string_view v) {
    put(key, std::string(v));
}

bool SettingsStore::hasKey(std::string_view key) const {
    return cache_.contains(key);
}

std::vector<StoreEntry> SettingsStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        StoreEntry entry;
        entry.key = key;
        std::visit(Overloaded{
                       [&entry](std::int32_t v) {
                           entry.kind = ValueKind::Int;
                           entry.intValue = v;
                       },
                       [&entry](float v) {
                           entry.kind = ValueKind::Float;
                           entry.floatValue = v;
                       },
                       [&entry](const std::string& v) {
                           entry.kind = ValueKind::String;
                           entry.stringValue = v;
                       },
                   },
                   value);
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(),
              [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return out;
}

namespace {

// Compares floats by their bits, so that writing -0.0 over 0.0 or one NaN over another is
// still saved.
bool sameBits(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

std::size_t entryBytes(std::string_view key, const Value& v) {
    const auto* text = std::get_if<std::string>(&v);
    return key.size() + (text ? text->size() : sizeof(float));
}

}  // namespace

void SettingsStore::put(std::string_view key, Value value) {
    auto cached = cache_.find(key);
    const bool waiting = pending_.contains(key);
    // Saving an unchanged value would spend a file sync for nothing.
    if (cached != cache_.end() && !waiting && sameBits(cached->second, value)) return;
    const bool fits = entryBytes(key, value) <= kMaxSavedEntryBytes;
    if (cached == cache_.end()) {
        cache_.emplace(std::string(key), std::move(value));
    } else {
        cached->second = std::move(value);
    }
    if (!db_) return;
    if (!fits) {
        if (waiting) pending_.erase(pending_.find(key));
        log::warn(
            "Settings store '{}': the value of key '{}' is over {} bytes; it is kept for "
            "this session only",
            file_.string(), key.substr(0, 64), kMaxSavedEntryBytes);
        return;
    }
    pending_.emplace(key);
    if (batchDepth_ == 0) savePending();
}

SettingsStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0 || !store_.db_) return;
    if (!store_.pending_.empty()) store_.savePending();
    if (store_.checkpointAtBatchEnd_) store_.requestCheckpoint();
}

void SettingsStore::savePending() {
    if (const auto error = db_->write(pending_, cache_)) {
        if (!diskProblemLogged_.exchange(true)) {
            log::error(
                "Settings store '{}': could not save ({}); changes stay in memory and are "
                "saved again with the next change",
                file_.string(), *error);
        }
        return;
    }
    if (diskProblemLogged_.exchange(false)) {
        log::info("Settings store '{}': saving works again; {} waiting changes saved",
                  file_.string(), pending_.size());
    }
    pending_.clear();
    savedSinceBackup_ = true;
}

void SettingsStore::checkpoint() {
    if (!db_) return;
    // The batch's own commit comes first, so the checkpoint and backup include it.
    if (batchDepth_ > 0) {
        checkpointAtBatchEnd_ = true;
        return;
    }
    if (!pending_.empty()) savePending();
    requestCheckpoint();
}

void SettingsStore::requestCheckpoint() {
    checkpointAtBatchEnd_ = false;
    upkeep_->checkpoint(std::exchange(savedSinceBackup_, false), pending_.empty());
}

void SettingsStore::waitForUpkeep() {
    if (upkeep_) upkeep_->waitUntilIdle();
}

bool SettingsStore::backUp() {
    if (!db_) return false;
    return upkeep_->backUpAndWait(std::exchange(savedSinceBackup_, false));
}

const fs::path& SettingsStore::file() const {
    return file_;
}

bool SettingsStore::persistent() const {
    return db_ != nullptr;
}

}  // namespace qp
