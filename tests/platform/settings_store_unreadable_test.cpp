#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::chrono::system_clock::time_point kFixedNow =
    std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(dir)) names.insert(item.path().filename());
    return names;
}

// Something in the store's place that is not damage: the file may be good, so it must stay
// exactly where it is. `inflict` gets the store's path and a folder outside the data folder;
// it returns false (and the case is skipped) where this user cannot be kept from reading.
struct Refusal {
    const char* name;
    std::function<bool(const fs::path&, const fs::path&)> inflict;
    const char* reason;  // what the log line says
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

void makeStore(const fs::path& file) {
    SettingsStore::open(file, kFixedNow)->setInt("coins", 9);
}

const Refusal kRefusals[] = {
    {"ALinkToItself",
     [](const fs::path& file, const fs::path&) {
         fs::create_symlink(file.filename(), file);
         return true;
     },
     "is a symbolic link"},
    // SQLite would create the store, and its log files, at the link's target.
    {"ADanglingLinkOutOfTheFolder",
     [](const fs::path& file, const fs::path& outside) {
         fs::create_symlink(outside / "progress.db", file);
         return true;
     },
     "is a symbolic link"},
    {"ALinkToAStoreElsewhere",
     [](const fs::path& file, const fs::path& outside) {
         makeStore(outside / "progress.db");
         fs::remove(outside / "progress.db-wal");
         fs::remove(outside / "progress.db-shm");
         fs::create_symlink(outside / "progress.db", file);
         return true;
     },
     "is a symbolic link"},
    {"AFileWithoutReadPermission",
     [](const fs::path& file, const fs::path&) {
         makeStore(file);
         fs::permissions(file, fs::perms::none);
         return ::access(file.c_str(), R_OK) != 0;  // root reads it all the same
     },
     "cannot be read"},
    {"ALogThatIsADirectory",
     [](const fs::path& file, const fs::path&) {
         makeStore(file);
         fs::remove(file.string() + "-wal");
         fs::create_directory(file.string() + "-wal");
         return true;
     },
     "is not a regular file"},
    {"ASharedMemoryFileLinkedOutOfTheFolder",
     [](const fs::path& file, const fs::path& outside) {
         makeStore(file);
         fs::remove(file.string() + "-shm");
         fs::create_symlink(outside / "shm", file.string() + "-shm");
         return true;
     },
     "is a symbolic link"},
};

class RefusedStoreTest : public ::testing::TestWithParam<Refusal> {
  protected:
    fs::path storeFile() const { return data_.path() / "progress.db"; }

    test::TempDir data_;
    test::TempDir outside_;
    test::LogCapture log_;
};

TEST_P(RefusedStoreTest, IsLeftAsItIsWithOneMessageAndNothingWrittenAnywhere) {
    if (!GetParam().inflict(storeFile(), outside_.path()))
        GTEST_SKIP() << "this user (root?) can read the file all the same";
    const std::set<std::string> before = namesIn(data_.path());
    const std::set<std::string> outsideBefore = namesIn(outside_.path());

    {
        const auto store = SettingsStore::open(storeFile(), kFixedNow);
        EXPECT_FALSE(store->persistent());
        store->setInt("stars", 3);
        EXPECT_EQ(store->getInt("stars"), 3) << "the session plays on from memory";
    }

    EXPECT_EQ(namesIn(data_.path()), before) << "nothing moved aside, restored or created";
    EXPECT_EQ(namesIn(outside_.path()), outsideBefore) << "nothing created outside the folder";
    const auto problems = log_.warningMessagesNaming(storeFile().string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().reason), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("will not be kept"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedStoreTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST(RefusedStoreTest, AStoreMadeReadableAgainStillHoldsItsProgress) {
    test::TempDir data;
    const fs::path file = data.path() / "progress.db";
    makeStore(file);
    fs::permissions(file, fs::perms::none);
    if (::access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "this user (root?) reads it anyway";
    SettingsStore::open(file, kFixedNow);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SettingsStore::open(file, kFixedNow)->getInt("coins"), 9);
}

}  // namespace
}  // namespace qp
