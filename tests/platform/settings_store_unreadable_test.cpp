#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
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
constexpr const char* kFixedStamp = "20240305-060708";

// Something in the store's place that no one can read as a store. `inflict` returns false
// (and the case is skipped) where this user cannot be kept from reading it.
struct Unreadable {
    const char* name;
    std::function<bool(const fs::path&)> inflict;
    const char* reason;  // what the log line says is wrong with the file
};

void PrintTo(const Unreadable& u, std::ostream* out) {
    *out << u.name;
}

const Unreadable kUnreadables[] = {
    // Reading a pipe with no writer would stall the game for good.
    {"APipe", [](const fs::path& file) { return ::mkfifo(file.c_str(), 0600) == 0; },
     "is not a regular file"},
    {"ALinkToItself",
     [](const fs::path& file) {
         fs::create_symlink(file.filename(), file);
         return true;
     },
     "cannot be opened"},
    {"AFileWithoutReadPermission",
     [](const fs::path& file) {
         const auto store = SettingsStore::open(file, kFixedNow);
         store->setInt("coins", 9);
         fs::permissions(file, fs::perms::none);
         return ::access(file.c_str(), R_OK) != 0;  // root reads it all the same
     },
     "cannot be opened"},
};

class UnreadableStoreTest : public ::testing::TestWithParam<Unreadable> {
  protected:
    fs::path storeFile() const { return dir_.path() / "progress.db"; }

    test::TempDir dir_;
    test::LogCapture log_;
};

TEST_P(UnreadableStoreTest, IsKeptAsideWithOneMessageAndAFreshStoreIsSaved) {
    if (!GetParam().inflict(storeFile()))
        GTEST_SKIP() << "this user (root?) can read the file all the same";
    const fs::path kept = storeFile().string() + ".damaged-" + kFixedStamp;

    const auto store = SettingsStore::open(storeFile(), kFixedNow);
    store->setInt("stars", 3);
    EXPECT_TRUE(store->persistent());

    const auto problems = log_.warningMessagesNaming(storeFile().string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(GetParam().reason), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(kept.string()), std::string::npos) << problems[0];
    EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << "nothing is deleted";
    EXPECT_EQ(SettingsStore::open(storeFile(), kFixedNow)->getInt("stars"), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableStoreTest, ::testing::ValuesIn(kUnreadables),
                         [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace qp
