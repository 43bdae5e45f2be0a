#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string_view>

#include "app/autoplay.hpp"
#include "app/game_session.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace {

constexpr std::string_view kCandyMode = "Candy_GameMode";
constexpr int kLevels = 30;
constexpr int kAllStars = 3;

using Progress = std::function<void()>;

// A whole autoplayed round, menus included, on a fresh data folder each time; `progress`, if
// given, is what the player had saved before this start and is not timed.
void playRound(benchmark::State& state, qp::app::Options options, const Progress& progress = {}) {
    std::random_device seed;
    double roundSeconds = 0;
    double roundLength = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir =
            std::filesystem::temp_directory_path() / ("quiverpop-bench-" + std::to_string(seed()));
        state.ResumeTiming();
        {
            qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
            if (progress) {
                state.PauseTiming();
                progress();
                state.ResumeTiming();
            }
            qp::app::AutoplayPlayer player(session, options);
            int rounds = 0;
            player.play([&](const nlohmann::json& round) {
                ++rounds;
                roundSeconds = round.value("sim_s", 0.0);
                roundLength = qp::UI_ManagerFields::selected_time;
            });
            benchmark::DoNotOptimize(rounds);
        }
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["round_sim_s"] = roundSeconds;
    // What the timer allowed (classic rounds have none); a candy round ends sooner once its
    // wanted candies are all popped.
    if (roundLength > 0) state.counters["round_length_s"] = roundLength;
}

// Every candy level before the last played through with three stars, each built on the one
// before as the selection screen builds them, so that the last one is its full length.
void clearedUpToLastLevel() {
    for (int level = 0; level < kLevels - 1; ++level) {
        qp::PrefsManager::SetMode_LevelPlayed_Key(kCandyMode, level);
        qp::PrefsManager::SetStars(kCandyMode, level, kAllStars);
    }
}

qp::app::Options autoplay(qp::app::AutoplayMode mode) {
    qp::app::Options o;
    o.headless = o.autoplay = true;
    o.mode = mode;
    return o;
}

void BM_AutoplayTimeRound90(benchmark::State& state) {
    qp::app::Options o = autoplay(qp::app::AutoplayMode::Time);
    o.challenge = 90;
    playRound(state, o);
}
BENCHMARK(BM_AutoplayTimeRound90)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoplayCandyLevel1(benchmark::State& state) {
    qp::app::Options o = autoplay(qp::app::AutoplayMode::Candy);
    o.level = 1;
    playRound(state, o);
}
BENCHMARK(BM_AutoplayCandyLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The longest round the game has: 310 s unless the wanted candies run out first.
void BM_AutoplayCandyLevel30(benchmark::State& state) {
    qp::app::Options o = autoplay(qp::app::AutoplayMode::Candy);
    o.level = kLevels;
    playRound(state, o, clearedUpToLastLevel);
}
BENCHMARK(BM_AutoplayCandyLevel30)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoplayClassicRound(benchmark::State& state) {
    playRound(state, autoplay(qp::app::AutoplayMode::Classic));
}
BENCHMARK(BM_AutoplayClassicRound)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
