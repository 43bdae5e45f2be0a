#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game_session.hpp"
#include "platform/canvas.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/ui_system.hpp"

namespace {

constexpr const char* kMainMenu = "game_mainMenuCanvas";
// Far more than the splash needs; a start that never shows the menu fails the run.
constexpr int kFrameLimit = 600;

bool mainMenuShown(qp::Engine& engine) {
    for (const qp::Canvas* canvas : engine.ui().shownCanvases())
        if (canvas->gameObject().name() == kMainMenu) return true;
    return false;
}

// From a new session (store opened, level file checked, scenes registered) through the splash
// to the first frame that shows the main menu, headless frames of 1/60 s as fast as they run.
// The splash holds the menu back for about a second of game time, which is simulated, not
// waited for. "first" is a fresh data folder (the first-run keys are written), "later" one
// that a start has already seeded.
void startToMainMenu(benchmark::State& state, bool seededBefore) {
    std::random_device seed;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir =
            std::filesystem::temp_directory_path() / ("quiverpop-start-" + std::to_string(seed()));
        const qp::app::SessionConfig config{.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1};
        if (seededBefore) {
            qp::app::GameSession earlier(config);
            earlier.start();
            qp::HeadlessDriver(earlier.engine()).stepFrames(1);
        }
        state.ResumeTiming();
        auto session = std::make_unique<qp::app::GameSession>(config);
        session->start();
        qp::HeadlessDriver driver(session->engine());
        for (frames = 0; frames < kFrameLimit && !mainMenuShown(session->engine()); ++frames)
            driver.stepFrames(1);
        state.PauseTiming();
        session.reset();
        std::filesystem::remove_all(dir);
        if (frames == kFrameLimit) state.SkipWithError("the main menu was never shown");
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

void BM_StartToMainMenuFirstRun(benchmark::State& state) {
    startToMainMenu(state, false);
}
BENCHMARK(BM_StartToMainMenuFirstRun)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartToMainMenuLaterRun(benchmark::State& state) {
    startToMainMenu(state, true);
}
BENCHMARK(BM_StartToMainMenuLaterRun)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
