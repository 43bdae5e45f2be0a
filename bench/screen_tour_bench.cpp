#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/offscreen_renderer.hpp"

// Every screen of the game in turn, each frame drawn offscreen at 1024 x 600 with art
// prefetched as the window does it, from a fresh start: the worst frame while each screen
// comes up the first time (cold) and when it comes up again on a second lap (warm). The very
// first frame (start-up) is not counted here: tools/bench_startup.sh times it. A lap takes
// some 45 s of real time.
namespace {

using Clock = std::chrono::steady_clock;

// Draws each frame, keeps how long each whole frame took (the engine's tick and the drawing),
// then waits out the rest of a 60 Hz frame as the window does: art prefetched on threads has
// the time it has in play, no more.
class TimedFrames : public qp::FrameRenderer {
  public:
    static constexpr std::chrono::microseconds kFramePeriod{16'667};

    TimedFrames() { pictures_.prefetchArt(); }
    void render(qp::Engine& engine) override {
        pictures_.render(engine);
        const Clock::time_point done = Clock::now();
        if (started_) {
            frames_.push_back(std::chrono::duration<double, std::milli>(done - *started_).count());
            std::this_thread::sleep_until(*started_ + kFramePeriod);
        }
        started_ = Clock::now();
    }
    // The worst frame since the last call.
    double worstSinceLast() {
        const double worst =
            frames_.empty() ? 0 : *std::max_element(frames_.begin(), frames_.end());
        frames_.clear();
        return worst;
    }

  private:
    qp::OffscreenRenderer pictures_;
    std::vector<double> frames_;
    std::optional<Clock::time_point> started_;  // of the frame under way
};

struct Stop {
    const char* screen;
    const char* script;  // from the screen before; the first frames of its own screen included
};

// From the main menu back to it, through every screen a script can reach. Each stop waits a
// little on its screen, so a late raster would show in its own stop.
const Stop kTour[] = {
    {"mode_selection", "press play\nwait 0.3\n"},
    {"candy_levels", "press Candy_GameMode\nwait 0.3\n"},
    {"candy_round", "press Level1\nwait 2\n"},
    {"pause", "press pausebtn\nwait 0.3\n"},
    {"store", "press pauseresumebtn\nwait 0.3\npress storebtn\nwait 0.3\n"},
    {"leave_round", "press closestorebtn\nwait 0.3\npress pauseleavebtn\nwait 0.3\n"},
    {"time_challenges", "press backbtn\nwait 0.3\npress Time_GameMode\nwait 0.3\n"},
    {"time_round_and_result", "press ForTime30\nwait 33\n"},
    {"main_menu", "press homebtn\nwait 0.5\n"},
    {"exit_dialog", "key back\nwait 0.5\n"},
    {"classic_menu", "press exitnobtn\nwait 0.5\npress classicbtn\nwait 0.5\n"},
    {"classic_instructions", "press instructionsbtn\nwait 0.3\n"},
    {"classic_high_score", "press hideinstructionsbtn\nwait 0.3\npress highscorebtn\nwait 0.3\n"},
    {"classic_round", "press hidehighscorebtn\nwait 0.3\npress startbtn\nwait 2\n"},
    {"back_to_main_scene", "key back\nwait 0.5\npress mainmenubtn\nwait 2\n"},
};

std::string runStop(qp::app::ScriptRunner& runner, const Stop& stop) {
    const auto script = qp::app::parseScript(stop.script);
    if (const auto* bad = std::get_if<qp::app::ScriptError>(&script)) return bad->message;
    return runner.runMore(std::get<qp::app::Script>(script));
}

void BM_ScreenTour(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "quiverpop-tour-bench";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        qp::app::GameSession session({.assets = QP_BENCH_ASSETS, .dataDir = dir, .seed = 1});
        TimedFrames frames;
        session.engine().setRenderer(&frames);
        qp::app::ScriptRunner runner(session, {});
        runner.run(std::get<qp::app::Script>(qp::app::parseScript("wait 1.5\n")));
        state.counters["splash_and_main_menu_ms"] = frames.worstSinceLast();
        for (const char* lap : {"_cold_ms", "_warm_ms"}) {
            for (const Stop& stop : kTour) {
                if (const std::string failed = runStop(runner, stop); !failed.empty()) {
                    state.SkipWithError((std::string(stop.screen) + ": " + failed).c_str());
                    return;
                }
                state.counters[std::string(stop.screen) + lap] = frames.worstSinceLast();
            }
        }
        session.engine().setRenderer(nullptr);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScreenTour)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
