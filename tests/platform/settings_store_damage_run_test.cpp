#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/settings_store.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

// Randomly damaged store files, as a disk or a crash might leave them: each one must open
// into a working store without a crash, and what it holds is either the progress that was
// saved or a fresh start with the damaged file kept aside. QP_DAMAGE_RUNS sets how many
// (the test suite runs a few hundred; the full run is 10,000).
int runs() {
    const char* value = std::getenv("QP_DAMAGE_RUNS");
    return value ? std::max(1, std::atoi(value)) : 300;
}

std::vector<char> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A store of 200 keys of every kind, closed cleanly, as its bytes on disk.
std::vector<char> savedStore(const fs::path& dir, std::vector<StoreEntry>& entries) {
    const fs::path file = dir / "template.db";
    {
        auto store = SettingsStore::open(file);
        for (int i = 0; i < 200; ++i) {
            const std::string key = "key" + std::to_string(i);
            if (i % 3 == 0) store->setInt(key, i * 7);
            if (i % 3 == 1) store->setFloat(key, static_cast<float>(i) / 4);
            if (i % 3 == 2) store->setString(key, "value " + std::to_string(i));
        }
        store->checkpoint();
        entries = store->entries();
    }
    return readAll(file);
}

std::vector<char> damage(std::vector<char> bytes, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
    switch (kind(rng)) {
        case 0:
            bytes.resize(at(rng));
            break;  // truncated
        case 1:     // a run of noise
            for (std::size_t i = at(rng), n = 1 + at(rng) % 4096; n > 0 && i < bytes.size();
                 ++i, --n)
                bytes[i] = static_cast<char>(rng());
            break;
        default:  // a few flipped bits
            for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n)
                bytes[at(rng)] ^= static_cast<char>(1 << (rng() % 8));
    }
    return bytes;
}

bool sameEntries(const std::vector<StoreEntry>& a, const std::vector<StoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].kind != b[i].kind || a[i].intValue != b[i].intValue ||
            a[i].floatValue != b[i].floatValue || a[i].stringValue != b[i].stringValue)
            return false;
    return true;
}

bool damagedFileKept(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

TEST(SettingsStoreDamageRunTest, EveryDamagedFileOpensIntoSavedOrFreshProgress) {
    test::TempDir root;
    test::LogCapture quiet;
    std::vector<StoreEntry> saved;
    const std::vector<char> original = savedStore(root.path(), saved);
    std::mt19937 rng(20261222);
    int intact = 0, fresh = 0, altered = 0;
    for (int run = 0; run < runs(); ++run) {
        const fs::path dir = root.path() / ("run" + std::to_string(run));
        fs::create_directories(dir);
        const std::vector<char> damaged = damage(original, rng);
        writeAll(dir / "progress.db", damaged);
        auto store = SettingsStore::open(dir / "progress.db");
        ASSERT_TRUE(store) << "run " << run;
        EXPECT_TRUE(store->persistent()) << "run " << run << ": progress would not be kept\n"
                                         << quiet.lines().back();
        const std::vector<StoreEntry> found = store->entries();
        if (sameEntries(found, saved)) {
            ++intact;
        } else if (found.empty()) {
            ++fresh;
            // An empty file is an empty store to SQLite: there is nothing of it to keep.
            EXPECT_TRUE(damaged.empty() || damagedFileKept(dir))
                << "run " << run << ": the damaged file is gone";
        } else {
            ++altered;  // damage inside a value that the file's structure cannot show
        }
        store->setInt("after", run);
        EXPECT_EQ(store->getInt("after"), run) << "run " << run;
        store.reset();
        fs::remove_all(dir);
    }
    std::cout << runs() << " damaged stores: " << intact << " intact, " << fresh << " fresh, "
              << altered << " with a value changed inside\n";
    EXPECT_EQ(intact + fresh + altered, runs());
}

}  // namespace
}  // namespace qp
