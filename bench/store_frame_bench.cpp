#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "bench_stats.hpp"
#include "platform/engine.hpp"
#include "state/shared_state.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;
// Well past the 30 s round's end, so a round that never ends fails the run instead of hanging.
constexpr int kFrameLimit = 60 * 60;
// Over every challenge's first target, so the round's end advances the challenge.
constexpr int kBeatingScore = 1000;

// A session on a data folder of its own, removed with it.
class FreshSession {
  public:
    FreshSession()
        : dir_(std::filesystem::temp_directory_path() /
               ("quiverpop-store-frame-" + std::to_string(std::random_device()()))),
          session_(std::make_unique<qp::app::GameSession>(
              qp::app::SessionConfig{.assets = QP_BENCH_ASSETS, .dataDir = dir_, .seed = 1})) {}
    ~FreshSession() {
        session_.reset();
        std::filesystem::remove_all(dir_);
    }
    FreshSession(const FreshSession&) = delete;

    qp::app::GameSession& session() { return *session_; }
    qp::Engine& engine() { return session_->engine(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<qp::app::GameSession> session_;
};

double timedTick(qp::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    engine.tick(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first frame of a first start: the flow controller seeds the first-run keys and the three
// time challenges, every one a durable write of its own (20 in all), the largest burst of store
// writes any frame of the game makes.
void BM_FirstRunStartFrame(benchmark::State& state) {
    for (auto _ : state) {
        FreshSession fresh;
        fresh.session().start();
        state.SetIterationTime(timedTick(fresh.engine()));
    }
}

// The frame a beaten time challenge ends in: the challenge's six keys advance and a checkpoint
// with a backup is asked for, which the store's thread carries out after the frame.
void BM_BeatenChallengeEndFrame(benchmark::State& state) {
    for (auto _ : state) {
        FreshSession fresh;
        qp::app::ScriptRunner runner(fresh.session(), {});
        const auto script = qp::app::parseScript(
            "wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 1\n");
        runner.run(std::get<qp::app::Script>(script));
        qp::UI_ManagerFields::score = kBeatingScore;
        double endFrame = 0;
        for (int i = 0; i < kFrameLimit && !qp::UI_ManagerFields::ending_status; ++i)
            endFrame = timedTick(fresh.engine());
        if (!qp::UI_ManagerFields::ending_status) state.SkipWithError("the round never ended");
        state.SetIterationTime(endFrame);
    }
}

}  // namespace

BENCHMARK(BM_FirstRunStartFrame)
    ->Apply(qp::bench::perRunStatistics)
    ->Repetitions(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_BeatenChallengeEndFrame)
    ->Apply(qp::bench::perRunStatistics)
    ->Repetitions(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
