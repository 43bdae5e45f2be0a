#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "bubbles/bubble_spawner.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"
#include "platform/scene.hpp"
#include "state/shared_state.hpp"

namespace {

// One simulated frame of a time round (physics, behaviours, routines, tweens, no drawing)
// with a given number of live bubbles rising through the play area.
void BM_RoundFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "quiverpop-frame-bench";
    std::filesystem::remove_all(dir);
    qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
    qp::app::ScriptRunner runner(session, {});
    auto script = qp::app::parseScript(
        "wait 1.5\npress play\npress Time_GameMode\npress ForTime90\nwait 1\n");
    runner.run(std::get<qp::app::Script>(script));

    qp::Engine& engine = session.engine();
    qp::GameObject* manager = engine.scene().find("gameManager");
    auto* spawner = manager->getComponent<qp::BubbleSpawner>();
    spawner->stopAllRoutines();
    // Paused, the round never ends and sends no bubbles of its own; the ones placed here rise
    // and are put back at the bottom between timed frames, so their number stays the same.
    qp::UI_ManagerFields::gamepause_status = true;
    qp::GameObject& parent = *spawner->Instantiate_Bubbles;
    qp::Random place(7);
    for (int i = 0; i < state.range(0); ++i) {
        qp::GameObject& bubble = engine.scene().instantiate(*spawner->bubble, &parent);
        bubble.transform().setPosition({place.range(0, 6.74f), place.range(-6, 4), 0});
        bubble.setActive(true);
    }
    for (int i = 0; i < 30; ++i) engine.tick(1.0 / 60);
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.tick(1.0 / 60);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (++frame % 60 == 0)
            for (int i = 0; i < parent.childCount(); ++i) {
                qp::Transform& t = parent.child(i)->transform();
                if (t.position().y > 4) t.setPosition({t.position().x, -6, 0});
            }
    }
    state.counters["bubbles"] = static_cast<double>(parent.childCount());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RoundFrame)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
