#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/sdl/offscreen_renderer.hpp"

namespace {

// One offscreen frame at 1024 x 600 of a real screen of the game, reached by a script.
void renderScreen(benchmark::State& state, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / "quiverpop-screen-bench";
    std::filesystem::remove_all(dir);
    {
        qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        qp::app::ScriptRunner runner(session, {});
        runner.run(std::get<qp::app::Script>(qp::app::parseScript(script)));
        qp::OffscreenRenderer renderer;
        for (int i = 0; i < 3; ++i) renderer.render(session.engine());  // rasterise the art once
        for (auto _ : state) renderer.render(session.engine());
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
