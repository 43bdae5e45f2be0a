#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/sdl/offscreen_renderer.hpp"

namespace {

// The frame time at `share` (0..1) of the frames measured, in milliseconds: a frame late now
// and then shows in the 99th percentile, never in the mean.
double percentileMs(std::vector<double> frames, double share) {
    if (frames.empty()) return 0;
    std::sort(frames.begin(), frames.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(frames.size())));
    return frames[std::clamp<std::size_t>(rank, 1, frames.size()) - 1];
}

// One offscreen frame at 1024 x 600 of a real screen of the game, reached by a script; every
// frame is timed, for the median and the 99th percentile.
void renderScreen(benchmark::State& state, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / "quiverpop-screen-bench";
    std::filesystem::remove_all(dir);
    {
        qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        qp::app::ScriptRunner runner(session, {});
        runner.run(std::get<qp::app::Script>(qp::app::parseScript(script)));
        qp::OffscreenRenderer renderer;
        for (int i = 0; i < 3; ++i) renderer.render(session.engine());  // rasterise the art once
        std::vector<double> frames;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            renderer.render(session.engine());
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        state.counters["p50_ms"] = percentileMs(frames, 0.5);
        state.counters["p99_ms"] = percentileMs(frames, 0.99);
    }
    std::filesystem::remove_all(dir);
}

void BM_OffscreenMainMenu(benchmark::State& state) {
    renderScreen(state, "wait 1.5\n");
}
BENCHMARK(BM_OffscreenMainMenu)->Unit(benchmark::kMillisecond);

void BM_OffscreenLevelSelection(benchmark::State& state) {
    renderScreen(state, "wait 1.5\npress play\npress Candy_GameMode\n");
}
BENCHMARK(BM_OffscreenLevelSelection)->Unit(benchmark::kMillisecond);

void BM_OffscreenRound(benchmark::State& state) {
    renderScreen(state, "wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 20\n");
}
BENCHMARK(BM_OffscreenRound)->Unit(benchmark::kMillisecond);

}  // namespace
