#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.hpp"
#include "app/game_session.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/input.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/tick_pacer.hpp"
#include "platform/transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

constexpr int kScreenHeight = 600;

// What the player does, by the tick it is meant for: a control clicked at its centre, or the
// pointer going down, moving and coming up where it is told.
struct Step {
    enum class Kind { Click, Down, Move, Up };
    std::uint64_t tick;
    Kind kind;
    std::string control;
    Vec2 at;
};
using Kind = Step::Kind;

// Into a time round, and two shots in it.
const std::vector<Step> kRound = {
    {91, Kind::Click, "play", {}},       {101, Kind::Click, "Time_GameMode", {}},
    {111, Kind::Click, "ForTime30", {}}, {261, Kind::Down, {}, {60, 250}},
    {263, Kind::Move, {}, {50, 240}},    {265, Kind::Up, {}, {50, 240}},
    {381, Kind::Down, {}, {100, 300}},   {385, Kind::Move, {}, {95, 320}},
    {387, Kind::Up, {}, {95, 320}},
};
constexpr std::uint64_t kTicks = 600;

// Whole logical pixels, as a window's mouse gives them.
Vec2 placeOf(const Step& step, Engine& engine) {
    Vec2 at = step.at;
    if (!step.control.empty()) {
        const auto buttons = engine.ui().pressableButtons(step.control);
        if (buttons.size() != 1) throw std::runtime_error("no one control named " + step.control);
        at = buttons.front()->gameObject().getComponent<UiNode>()->worldRect().centre();
    }
    return {std::round(at.x), std::round(at.y)};
}

void pushMouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    const int x = static_cast<int>(at.x), y = kScreenHeight - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button = {type, 0, 0, 0, SDL_BUTTON_LEFT, static_cast<Uint8>(type == SDL_MOUSEBUTTONDOWN),
                    1,    0, x, y};
    }
    SDL_PushEvent(&e);
}

void pushToWindow(const Step& step, Engine& engine) {
    const Vec2 at = placeOf(step, engine);
    if (step.kind == Kind::Click || step.kind == Kind::Down) pushMouse(SDL_MOUSEBUTTONDOWN, at);
    if (step.kind == Kind::Move) pushMouse(SDL_MOUSEMOTION, at);
    if (step.kind == Kind::Click || step.kind == Kind::Up) pushMouse(SDL_MOUSEBUTTONUP, at);
}

// As the window hands the same mouse to the engine.
void feedHeadless(const Step& step, Engine& engine) {
    const Vec2 at = placeOf(step, engine);
    Input& input = engine.input();
    if (step.kind == Kind::Click || step.kind == Kind::Down) input.pointerDown(at);
    if (step.kind == Kind::Move) input.pointerMove(at);
    if (step.kind == Kind::Click || step.kind == Kind::Up) {
        input.pointerMove(at);
        input.pointerUp();
    }
}

// The dump, and where every object in play stands: bubbles rising, clouds drifting and tweens
// tell a tick of another length apart.
std::string stateOf(Engine& engine) {
    std::string places;
    engine.scene().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const Vec3 at = o.transform().localPosition();
        char line[96];
        std::snprintf(line, sizeof line, " %.9g %.9g %.9g\n", at.x, at.y, at.z);
        places += o.name() + line;
    });
    return app::dumpState(engine).dump() + "\n" + places;
}

struct Played {
    std::string dump;
    nlohmann::json round;
    std::uint64_t ticks = 0;
    // The tick each step was applied in.
    std::vector<std::uint64_t> appliedAt;
};

class WindowFixedStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = SdlWindow::open();
        if (!window_) GTEST_SKIP() << "no window can be opened here (SDL_VIDEODRIVER=dummy?)";
    }

    // Display frames at `rate` on a clock of the test's own; each step is handed to the window
    // once the tick it is meant for is the next to run.
    Played playInWindow(double rate) {
        const test::TempDir data;
        app::GameSession session(
            app::SessionConfig{.assets = QP_TEST_ASSETS, .dataDir = data.path(), .seed = 1});
        Engine& engine = session.engine();
        session.start();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.setRenderer(window_.get());
        TickPacer pacer;
        Played played;
        played.appliedAt.resize(kRound.size());
        std::size_t next = 0;
        std::vector<std::size_t> waiting;
        for (int frame = 0; engine.clock().frameCount < kTicks; ++frame) {
            const std::uint64_t before = engine.clock().frameCount;
            for (; next < kRound.size() && kRound[next].tick <= before + 1; ++next) {
                pushToWindow(kRound[next], engine);
                waiting.push_back(next);
            }
            if (window_->playFrame(engine, pacer, frame / rate) == 0) continue;
            for (std::size_t step : waiting) played.appliedAt[step] = before + 1;
            waiting.clear();
        }
        engine.setRenderer(nullptr);
        played.ticks = engine.clock().frameCount;
        played.dump = stateOf(engine);
        played.round = app::dumpState(engine)["state"]["UI_Manager"];
        return played;
    }

    // The fixed frames of a headless run, each step fed just before the tick it was applied in.
    static std::string playHeadless(const Played& windowed) {
        const test::TempDir data;
        app::GameSession session(
            app::SessionConfig{.assets = QP_TEST_ASSETS, .dataDir = data.path(), .seed = 1});
        Engine& engine = session.engine();
        session.start();
        HeadlessDriver driver(engine);
        while (engine.clock().frameCount < windowed.ticks) {
            for (std::size_t i = 0; i < kRound.size(); ++i)
                if (windowed.appliedAt[i] == engine.clock().frameCount + 1)
                    feedHeadless(kRound[i], engine);
            driver.stepFrames(1);
        }
        return stateOf(engine);
    }

    std::unique_ptr<SdlWindow> window_;
};

// A round played in the window, whatever the display's rate, ends where the same input at the
// same ticks ends it headless: the window steps the same fixed ticks and feeds its events at
// their boundaries.
TEST_F(WindowFixedStepTest, AWindowedRoundEndsAsTheSameInputEndsItHeadless) {
    for (const double rate : {30.0, 60.0, 144.0}) {
        const Played windowed = playInWindow(rate);
        for (std::size_t i = 0; i < kRound.size(); ++i) {
            EXPECT_GE(windowed.appliedAt[i], kRound[i].tick) << rate << " Hz, step " << i;
            EXPECT_LE(windowed.appliedAt[i], kRound[i].tick + 1) << rate << " Hz, step " << i;
        }
        EXPECT_EQ(windowed.round["mode_name"], "Time_GameMode") << rate << " Hz";
        EXPECT_GT(windowed.round["score"], 0) << rate << " Hz: a shot popped a bubble";
        EXPECT_EQ(windowed.dump, playHeadless(windowed)) << rate << " Hz";
    }
}

}  // namespace
}  // namespace qp
