#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/game_session.hpp"
#include "app/replay_folder.hpp"
#include "app/replay_recorder.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "support/restless_round.hpp"

namespace {

namespace fs = std::filesystem;
using qp::test::restlessNinetySeconds;

fs::path freshFolder() {
    std::random_device seed;
    return fs::temp_directory_path() / ("quiverpop-bench-" + std::to_string(seed()));
}

// The whole round, frame by frame, with the recorder listening (1) or not (0); the counter is
// the time of one frame.
void BM_RestlessRoundFrame(benchmark::State& state) {
    const bool recording = state.range(0) == 1;
    const auto parsed = qp::app::parseScript(restlessNinetySeconds());
    const auto& script = std::get<qp::app::Script>(parsed);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = freshFolder();
        auto session = std::make_unique<qp::app::GameSession>(
            qp::app::SessionConfig{.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        std::optional<qp::app::ReplayRecorder> recorder;
        if (recording) recorder.emplace(session->engine(), dir / "replays");
        qp::app::ScriptRunner runner(*session, {});
        state.ResumeTiming();
        const std::string failure = runner.run(script);
        state.PauseTiming();
        if (!failure.empty()) state.SkipWithError(failure.c_str());
        frames += session->engine().clock().frameCount;
        recorder.reset();
        session.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RestlessRoundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the frame a round ends in pays for its replay: packing it and writing the three files
// (recent, last, best) with the folder's pruning, on the disk of the temporary folder.
void BM_KeepRestlessReplay(benchmark::State& state) {
    const fs::path dir = freshFolder();
    qp::app::Replay replay;
    {
        qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        qp::app::ReplayRecorder recorder(session.engine(), dir / "recorded");
        qp::app::ScriptRunner runner(session, {});
        const auto parsed = qp::app::parseScript(restlessNinetySeconds());
        runner.run(std::get<qp::app::Script>(parsed));
        if (recorder.lastReplay()) replay = *recorder.lastReplay();
    }
    for (auto _ : state) benchmark::DoNotOptimize(qp::app::keepReplay(dir / "kept", replay));
    state.counters["bytes"] = static_cast<double>(qp::app::encodeReplay(replay).size());
    fs::remove_all(dir);
}
BENCHMARK(BM_KeepRestlessReplay)->Unit(benchmark::kMicrosecond);

// What the frame a round ends in pays with recording on: the replay put together and handed to
// the recorder's thread, which writes it (BM_KeepRestlessReplay) while play goes on.
void BM_RecorderRoundEnd(benchmark::State& state) {
    const fs::path dir = freshFolder();
    {
        qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        qp::app::ReplayRecorder recorder(session.engine(), dir / "replays");
        qp::Input& input = session.engine().input();
        const qp::RoundStart round{"time", 90};
        for (auto _ : state) {
            state.PauseTiming();
            recorder.waitForWrites();
            recorder.roundBegan(round, 1);
            // As many events as the restless round hears.
            for (int i = 0; i < 1500; ++i) {
                input.pointerDown({static_cast<float>(i % 800), 300});
                input.pointerUp();
            }
            state.ResumeTiming();
            recorder.roundEnded(round);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_RecorderRoundEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
