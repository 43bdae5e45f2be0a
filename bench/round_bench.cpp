#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"

namespace {

// A whole autoplayed round, menus included, on a fresh data folder each time.
void playRound(benchmark::State& state, qp::app::Options options) {
    std::random_device seed;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir =
            std::filesystem::temp_directory_path() / ("quiverpop-bench-" + std::to_string(seed()));
        state.ResumeTiming();
        {
            qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
            qp::app::AutoplayPlayer player(session, options);
            int rounds = 0;
            player.play([&](const nlohmann::json&) { ++rounds; });
            benchmark::DoNotOptimize(rounds);
        }
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}

void BM_AutoplayTimeRound90(benchmark::State& state) {
    qp::app::Options o;
    o.headless = o.autoplay = true;
    o.mode = qp::app::AutoplayMode::Time;
    o.challenge = 90;
    playRound(state, o);
}
BENCHMARK(BM_AutoplayTimeRound90)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoplayCandyLevel1(benchmark::State& state) {
    qp::app::Options o;
    o.headless = o.autoplay = true;
    o.mode = qp::app::AutoplayMode::Candy;
    o.level = 1;
    playRound(state, o);
}
BENCHMARK(BM_AutoplayCandyLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
