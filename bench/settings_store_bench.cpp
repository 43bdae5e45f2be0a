#include "platform/settings_store.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_stats.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;
using bench::perRunStatistics;

constexpr int kKeys = 200;
constexpr int kWritesBetweenCheckpoints = 100;  // about a round's worth, then the round ends
constexpr int kBurstWrites = 100;

// A store the size of a player's progress, in a fresh directory under TMPDIR (so the disk
// measured is chosen by TMPDIR), removed at exit.
class BenchStore {
  public:
    BenchStore()
        : dir_(fs::temp_directory_path() / ("qp-settings-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        store_ = SettingsStore::open(dir_ / "settings.db");
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back("Mode_LevelPlayed_Unit_KeyStar_Unit_KeyCandy_GameMode" +
                            std::to_string(i));
            store_->setFloat(keys_.back(), -1.0f);
        }
        foldLog();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    SettingsStore& store() { return *store_; }
    // A round's end, finished before the timed writes, so the store's thread is idle.
    void foldLog() {
        store_->checkpoint();
        store_->waitForUpkeep();
    }
    const fs::path& dir() const { return dir_; }
    const std::string& key(int i) const { return keys_[static_cast<std::size_t>(i % kKeys)]; }

  private:
    fs::path dir_;
    std::unique_ptr<SettingsStore> store_;
    std::vector<std::string> keys_;
};

BenchStore& benchStore() {
    static BenchStore bench;
    return bench;
}

// One repetition is one write, so the statistics over repetitions are per-write figures.
// Checkpoints run between writes, untimed, as they would at a round's end.
void BM_UpsertOneKeyOf200(benchmark::State& state) {
    static int written = 0;
    BenchStore& bench = benchStore();
    if (written % kWritesBetweenCheckpoints == 0) bench.foldLog();
    for (auto _ : state) {
        bench.store().setFloat(bench.key(written), static_cast<float>(written));
        ++written;
    }
}
BENCHMARK(BM_UpsertOneKeyOf200)
    ->Apply(perRunStatistics)
    ->Repetitions(2000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A hundred keys changing at once, each to a value it has not held before.
void writeBurst(BenchStore& bench) {
    static int bursts = 0;
    for (int i = 0; i < kBurstWrites; ++i) {
        bench.store().setInt(bench.key(i), bursts * kBurstWrites + i);
    }
    ++bursts;
}

// A burst of separate durable writes, such as several progress keys changing at once.
void BM_BurstOf100Writes(benchmark::State& state) {
    BenchStore& bench = benchStore();
    bench.foldLog();
    for (auto _ : state) writeBurst(bench);
    state.SetItemsProcessed(kBurstWrites);
}

// The same burst inside one frame, as the game makes it: the engine holds a batch over each
// tick, so the hundred changes go to disk in one commit.
void BM_FrameWith100Writes(benchmark::State& state) {
    BenchStore& bench = benchStore();
    bench.foldLog();
    for (auto _ : state) {
        const SettingsStore::Batch frame(bench.store());
        writeBurst(bench);
    }
    state.SetItemsProcessed(kBurstWrites);
}

BENCHMARK(BM_BurstOf100Writes)
    ->Apply(perRunStatistics)
    ->Repetitions(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWith100Writes)
    ->Apply(perRunStatistics)
    ->Repetitions(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the store's thread spends at a round's end to fold a round's writes into the main file
// and back it up; the frame that asks for it does not wait (BM_BeatenChallengeEndFrame).
void BM_CheckpointAfter100Writes(benchmark::State& state) {
    static int rounds = 0;
    BenchStore& bench = benchStore();
    for (int i = 0; i < kWritesBetweenCheckpoints; ++i) {
        bench.store().setInt(bench.key(i), -rounds * kWritesBetweenCheckpoints - i - 1);
    }
    ++rounds;
    for (auto _ : state) bench.foldLog();
}
BENCHMARK(BM_CheckpointAfter100Writes)
    ->Apply(perRunStatistics)
    ->Repetitions(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Start-up cost: open (integrity check, cache load) and close a store of 200 keys.
void BM_OpenAndCloseStoreOf200Keys(benchmark::State& state) {
    BenchStore& bench = benchStore();
    const fs::path file = bench.dir() / "closed.db";
    if (!fs::exists(file)) {
        const auto store = SettingsStore::open(file);
        for (int i = 0; i < kKeys; ++i) store->setFloat(bench.key(i), static_cast<float>(i));
    }
    for (auto _ : state) {
        const auto store = SettingsStore::open(file);
        benchmark::DoNotOptimize(store->getFloat(bench.key(1)));
    }
}
BENCHMARK(BM_OpenAndCloseStoreOf200Keys)->Unit(benchmark::kMicrosecond);

// Reads happen every frame and come from the cache.
void BM_ReadOneKeyOf200(benchmark::State& state) {
    BenchStore& bench = benchStore();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store().getFloat(bench.key(i)));
        i = (i + 1) % kKeys;
    }
}
BENCHMARK(BM_ReadOneKeyOf200);

}  // namespace
}  // namespace qp
