#include "platform/settings_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <variant>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Value = std::variant<std::int32_t, float, std::string>;

// Damaged files are named after the clock; tests fix it.
const std::chrono::system_clock::time_point kFixedNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
constexpr const char* kFixedStamp = "20240305-060708";

Value read(const SettingsStore& store, ValueKind kind, std::string_view key) {
    switch (kind) {
        case ValueKind::Int:
            return store.getInt(key);
        case ValueKind::Float:
            return store.getFloat(key);
        case ValueKind::String:
            return store.getString(key);
    }
    return {};
}

ValueKind kindOf(const Value& v) {
    return std::visit(
        [](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int32_t>) return ValueKind::Int;
            if constexpr (std::is_same_v<T, float>) return ValueKind::Float;
            return ValueKind::String;
        },
        v);
}

void write(SettingsStore& store, std::string_view key, const Value& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int32_t>) store.setInt(key, x);
            if constexpr (std::is_same_v<T, float>) store.setFloat(key, x);
            if constexpr (std::is_same_v<T, std::string>) store.setString(key, x);
        },
        v);
}

// Floats match by bits, so -0.0 is not 0.0; any NaN matches any NaN.
bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) ||
               std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g);
    }
    return a == b;
}

std::string printable(const Value& v) {
    return std::visit(
        [](const auto& x) {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) {
                return '"' + x + '"';
            } else {
                return std::to_string(x);
            }
        },
        v);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void execOrFail(sqlite3* db, const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// A database at `file` made by running `sql` on it.
void databaseMadeBy(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    execOrFail(db, sql);
    sqlite3_close(db);
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void TearDown() override {
        std::error_code ec;
        for (const auto& item : fs::recursive_directory_iterator(dir_, ec)) {
            fs::permissions(item.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    }

    fs::path storeFile() const { return dir_ / "settings.db"; }
    fs::path damagedFile(const std::string& suffix = "") const {
        return dir_ / ("settings.db.damaged-" + std::string(kFixedStamp) + suffix);
    }

    // Warnings and errors that name `file`: what a player's log would show about it.
    std::vector<std::string> problemsAbout(const fs::path& file) const {
        return log_.warningMessagesNaming(file.string());
    }

    test::TempDir temp_;
    const fs::path dir_ = temp_.path();

  private:
    test::LogCapture log_;
};

// [SECTION] Reads and writes

TEST_F(SettingsStoreTest, AbsentKeysReadTheDefaultOfTheirKind) {
    const struct {
        ValueKind kind;
        Value expected;
    } cases[] = {
        {ValueKind::Int, std::int32_t{0}},
        {ValueKind::Float, 0.0f},
        {ValueKind::String, std::string()},
    };
    const auto onDisk = SettingsStore::open(storeFile(), kFixedNow);
    const auto inMemory = SettingsStore::openInMemory();
    for (const SettingsStore* store : {onDisk.get(), inMemory.get()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(printable(c.expected));
            EXPECT_TRUE(same(read(*store, c.kind, "never-written"), c.expected));
        }
        EXPECT_FALSE(store->hasKey("never-written"));
        EXPECT_TRUE(store->entries().empty());
    }
    EXPECT_TRUE(onDisk->persistent());
    EXPECT_FALSE(inMemory->persistent());
}

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveCloseAndReopen) {
    const std::pair<std::string, Value> cases[] = {
        {"TotalCoinCount_KeyTotalCoinCount_Key", 125.0f},
        {"PowerUp_KeyBomb_PowerUp", std::int32_t{3}},
        {"LastSelectedItem_Keybows", std::string("store_bowbtn1")},
        {"int-max", std::numeric_limits<std::int32_t>::max()},
        {"int-min", std::numeric_limits<std::int32_t>::min()},
        {"float-fraction", 0.95f * 0.95f},
        {"float-denormal", std::numeric_limits<float>::denorm_min()},
        {"float-max", std::numeric_limits<float>::max()},
        {"float-minus-infinity", -std::numeric_limits<float>::infinity()},
        {"float-nan", std::numeric_limits<float>::quiet_NaN()},
        {"float-minus-zero", -0.0f},
        {"string-empty", std::string()},
        {"string-utf8", std::string("Bögen \xE2\x9C\x93")},
        {"string-with-nul", std::string("a\0b", 3)},
        {"", std::int32_t{7}},
        {"'); DROP TABLE entries; --", std::string("quoted")},
        {std::string("key\0with nul", 12), std::int32_t{8}},
        {"kind-changed", std::string("was an int first")},
    };
    {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        store->setInt("kind-changed", 5);
        for (const auto& [key, value] : cases) write(*store, key, value);
    }
    const auto reopened = SettingsStore::open(storeFile(), kFixedNow);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key '" + key + "' = " + printable(value));
        EXPECT_TRUE(reopened->hasKey(key));
        EXPECT_TRUE(same(read(*reopened, kindOf(value), key), value));
    }
    EXPECT_EQ(reopened->entries().size(), std::size(cases));
    EXPECT_EQ(reopened->getInt("kind-changed"), 0);
    EXPECT_TRUE(problemsAbout(storeFile()).empty());
}

TEST_F(SettingsStoreTest, ReadingAnotherKindThanStoredGivesTheDefault) {
    const Value stored[] = {std::int32_t{42}, 2.5f, std::string("42")};
    const Value defaults[] = {std::int32_t{0}, 0.0f, std::string()};
    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    for (const Value& value : stored) {
        write(*store, "key", value);
        for (const Value& fallback : defaults) {
            if (kindOf(fallback) == kindOf(value)) continue;
            SCOPED_TRACE("stored " + printable(value) + ", read as " + printable(fallback));
            EXPECT_TRUE(same(read(*store, kindOf(fallback), "key"), fallback));
        }
    }
}

TEST_F(SettingsStoreTest, EntriesListEveryKeyOnceSortedWithItsKind) {
    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setString("coins", "many");
    store->setFloat("bubble_speed", 1.25f);
    store->setInt("arrows", 4);
    store->setInt("coins", 30);

    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "arrows");
    EXPECT_EQ(entries[0].kind, ValueKind::Int);
    EXPECT_EQ(entries[0].intValue, 4);
    EXPECT_EQ(entries[1].key, "bubble_speed");
    EXPECT_EQ(entries[1].kind, ValueKind::Float);
    EXPECT_EQ(entries[1].floatValue, 1.25f);
    EXPECT_EQ(entries[2].key, "coins");
    EXPECT_EQ(entries[2].kind, ValueKind::Int);
    EXPECT_EQ(entries[2].intValue, 30);
}

// [SECTION] Durability

TEST_F(SettingsStoreTest, AWriteIsOnDiskWhenTheSetterReturns) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No destructors, no close: the process just ends, as in a crash.
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        store->setInt("coins", 12);
        store->setString("bow", "store_bowbtn3");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(store->getInt("coins"), 12);
    EXPECT_EQ(store->getString("bow"), "store_bowbtn3");
}

// A batch saves what was set inside it when the outermost one closes: a crash before that
// loses the batch's changes and nothing that was saved before it.
TEST_F(SettingsStoreTest, ABatchSavesItsChangesWhenTheOutermostBatchCloses) {
    for (const bool crashInsideBatch : {true, false}) {
        SCOPED_TRACE(crashInsideBatch ? "crash inside the batch" : "crash after it");
        fs::remove(storeFile());
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const auto store = SettingsStore::open(storeFile(), kFixedNow);
            store->setInt("before", 1);
            {
                const SettingsStore::Batch frame(*store);
                store->setInt("coins", 12);
                {
                    const SettingsStore::Batch inner(*store);
                    store->setString("bow", "store_bowbtn3");
                }
                if (crashInsideBatch) ::_exit(0);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));

        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        EXPECT_EQ(store->getInt("before"), 1);
        EXPECT_EQ(store->hasKey("coins"), !crashInsideBatch);
        EXPECT_EQ(store->hasKey("bow"), !crashInsideBatch);
    }
}

TEST_F(SettingsStoreTest, CheckpointMovesSavedValuesIntoTheMainFile) {
    auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setInt("coins", 9);
    store->checkpoint();
    store->waitForUpkeep();

    // The copy has no write-ahead log next to it, so it holds only what was checkpointed.
    const fs::path copy = dir_ / "copy.db";
    fs::copy_file(storeFile(), copy);
    EXPECT_EQ(SettingsStore::open(copy, kFixedNow)->getInt("coins"), 9);

    // Later writes go to the log reused from its start, and must survive as well.
    store->setInt("coins", 10);
    store.reset();
    EXPECT_EQ(SettingsStore::open(storeFile(), kFixedNow)->getInt("coins"), 10);
}

// [SECTION] Damaged files

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> inflict;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void makeStoreWithManyEntries(const fs::path& file) {
    const auto store = SettingsStore::open(file, kFixedNow);
    for (int i = 0; i < 300; ++i) {
        store->setString("victim" + std::to_string(i), std::string(100, 'x'));
    }
}

const Damage kDamages[] = {
    {"TruncatedToAFewBytes",
     [](const fs::path& file) {
         makeStoreWithManyEntries(file);
         fs::resize_file(file, 10);
     }},
    {"RandomNoiseWithALeftoverLog",
     [](const fs::path& file) {
         std::mt19937 random(7);
         std::string noise(8192, '\0');
         for (char& c : noise) c = static_cast<char>(random());
         writeBytes(file, noise);
         writeBytes(file.string() + "-wal", noise.substr(0, 4096));
     }},
    {"DirectoryInItsPlace",
     [](const fs::path& file) {
         fs::create_directory(file);
         writeBytes(file / "victim", "left by someone");
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& file) {
         databaseMadeBy(file,
                        "CREATE TABLE entries(name TEXT, score INTEGER);"
                        "INSERT INTO entries VALUES('victim0', 1);");
     }},
    // Reads still work; only the integrity check at open sees it, before writes would fail.
    {"BrokenFreeList",
     [](const fs::path& file) {
         databaseMadeBy(
             file,
             "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
             " value) WITHOUT ROWID;"
             "INSERT INTO entries VALUES('victim0', 0, 1);"
             "CREATE TABLE filler(x);"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)"
             " INSERT INTO filler SELECT randomblob(1000) FROM n;"
             "DROP TABLE filler;");
         std::fstream header(file, std::ios::binary | std::ios::in | std::ios::out);
         header.seekp(32);  // first free-list trunk page, big-endian
         header.write("\x7f\xff\xff\xff", 4);
     }},
    // Reading a pipe with no writer would stall the game for good.
    {"APipeInItsPlace", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    // Ours would be added to it: nothing may be written into a database that is not ours.
    {"AnotherProgramsDatabaseWithoutOurTable",
     [](const fs::path& file) {
         databaseMadeBy(file, "CREATE TABLE victim0(name TEXT); INSERT INTO victim0 VALUES('x');");
     }},
    // The quick check passes this; only the full one sees the index disagree with its table.
    {"AnIndexThatDisagreesWithItsTable",
     [](const fs::path& file) {
         databaseMadeBy(file,
                        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
                        " value) WITHOUT ROWID;"
                        "INSERT INTO entries VALUES('victim0', 0, 1), ('victim1', 0, 2);"
                        "CREATE INDEX byKind ON entries(kind);"
                        "PRAGMA writable_schema = ON;"
                        "UPDATE sqlite_schema SET sql = 'CREATE INDEX byKind ON entries(value)'"
                        " WHERE name = 'byKind';");
     }},
    {"ValidDatabaseTruncatedMidPage",
     [](const fs::path& file) {
         makeStoreWithManyEntries(file);
         constexpr std::uintmax_t kPage = 4096;
         const std::uintmax_t pages = fs::file_size(file) / kPage;
         ASSERT_GE(pages, 4u);
         fs::resize_file(file, (pages / 2) * kPage + kPage / 2);
     }},
};

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().inflict(storeFile());
    const fs::file_type type = fs::symlink_status(storeFile()).type();
    const std::string damagedBytes =
        type == fs::file_type::regular ? readBytes(storeFile()) : std::string();
    const fs::path leftoverLog = storeFile().string() + "-wal";
    const std::string leftoverLogBytes = readBytes(leftoverLog);

    {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        EXPECT_TRUE(store->persistent());
        EXPECT_FALSE(store->hasKey("victim0"));
        EXPECT_TRUE(store->entries().empty());
        store->setInt("coins", 3);
    }
    EXPECT_EQ(SettingsStore::open(storeFile(), kFixedNow)->getInt("coins"), 3);

    ASSERT_TRUE(fs::exists(damagedFile()));
    EXPECT_EQ(fs::symlink_status(damagedFile()).type(), type);
    if (type == fs::file_type::directory) {
        EXPECT_EQ(readBytes(damagedFile() / "victim"), "left by someone");
    } else if (type == fs::file_type::regular) {
        EXPECT_TRUE(readBytes(damagedFile()) == damagedBytes) << "the damaged file changed";
    }
    EXPECT_TRUE(readBytes(damagedFile("-wal")) == leftoverLogBytes) << "its log changed";
    const auto problems = problemsAbout(storeFile());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(damagedFile().string()), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& damage) { return std::string(damage.param.name); });

TEST_F(SettingsStoreTest, ASecondDamagedFileInTheSameSecondKeepsTheFirst) {
    writeBytes(storeFile(), "first damaged file");
    SettingsStore::open(storeFile(), kFixedNow);
    fs::remove(storeFile());
    writeBytes(storeFile(), "second damaged file");
    SettingsStore::open(storeFile(), kFixedNow);

    EXPECT_EQ(readBytes(damagedFile()), "first damaged file");
    EXPECT_EQ(readBytes(damagedFile("-1")), "second damaged file");
}

TEST_F(SettingsStoreTest, RowsOfUnknownKindOrBadValueAreSkipped) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    execOrFail(db,
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID;"
               "INSERT INTO entries VALUES('good', 0, 5), ('float-as-integer', 1, 3),"
               "('unknown-kind', 9, 1), ('kind-as-text', 'int', 1),"
               "('int-holding-text', 0, 'five'), ('int-out-of-range', 0, 1099511627776);");
    sqlite3_close(db);

    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(store->getInt("good"), 5);
    EXPECT_EQ(store->getFloat("float-as-integer"), 3.0f);
    for (const char* bad :
         {"unknown-kind", "kind-as-text", "int-holding-text", "int-out-of-range"}) {
        EXPECT_FALSE(store->hasKey(bad)) << bad;
    }
    EXPECT_EQ(problemsAbout(storeFile()).size(), 1u);
}

// [SECTION] Failing writes

TEST_F(SettingsStoreTest, AnUnusableLocationRunsInMemoryAndSaysSo) {
    writeBytes(dir_ / "not-a-directory", "a file where the data directory should be");
    const fs::path file = dir_ / "not-a-directory" / "settings.db";

    const auto store = SettingsStore::open(file, kFixedNow);
    EXPECT_FALSE(store->persistent());
    store->setInt("coins", 4);
    EXPECT_EQ(store->getInt("coins"), 4);
    EXPECT_EQ(readBytes(dir_ / "not-a-directory"), "a file where the data directory should be");
    const auto problems = problemsAbout(file);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("will not be kept"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("' cannot be opened ("), std::string::npos) << problems[0];
}

TEST_F(SettingsStoreTest, WritesBlockedByAnotherWriterAreLoggedOnceAndSavedLater) {
    auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setInt("coins", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &other), SQLITE_OK);
    execOrFail(other, "BEGIN IMMEDIATE");
    EXPECT_NO_THROW(store->setInt("coins", 2));
    EXPECT_NO_THROW(store->setString("LastSelectedItem_Keybows", "store_bowbtn2"));
    EXPECT_EQ(store->getInt("coins"), 2);
    EXPECT_EQ(problemsAbout(storeFile()).size(), 1u);
    execOrFail(other, "ROLLBACK");
    sqlite3_close(other);

    store->setFloat("ratio", 0.5f);
    store.reset();
    const auto reopened = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(reopened->getInt("coins"), 2);
    EXPECT_EQ(reopened->getString("LastSelectedItem_Keybows"), "store_bowbtn2");
    EXPECT_EQ(reopened->getFloat("ratio"), 0.5f);
    EXPECT_EQ(problemsAbout(storeFile()).size(), 1u);
}

TEST_F(SettingsStoreTest, WritesInADirectoryTurnedReadOnlyAreLoggedOnce) {
    SettingsStore::open(storeFile(), kFixedNow)->setInt("coins", 5);
    for (const auto& item : fs::directory_iterator(dir_)) {
        fs::permissions(item.path(), fs::perms::all & ~fs::perms::owner_write &
                                         ~fs::perms::group_write & ~fs::perms::others_write);
    }
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "permission bits do not stop this user (root?) from writing, so the "
                        "directory cannot be made read-only here";
    }

    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_NO_THROW(store->setInt("coins", 6));
    EXPECT_NO_THROW(store->setInt("coins", 7));
    EXPECT_NO_THROW(store->checkpoint());
    EXPECT_EQ(store->getInt("coins"), 7);
    EXPECT_EQ(problemsAbout(storeFile()).size(), 1u);
}

TEST_F(SettingsStoreTest, AnOversizedValueStaysInMemoryAndDoesNotBlockLaterSaves) {
    const std::string huge(SettingsStore::kMaxSavedEntryBytes + 1, 'x');
    {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        store->setString("huge", huge);
        EXPECT_TRUE(store->getString("huge") == huge);
        store->setInt("coins", 11);
    }
    const auto reopened = SettingsStore::open(storeFile(), kFixedNow);
    EXPECT_FALSE(reopened->hasKey("huge"));
    EXPECT_EQ(reopened->getInt("coins"), 11);
    EXPECT_EQ(problemsAbout(storeFile()).size(), 1u);
}

}  // namespace
}  // namespace qp
