/*
 * Plays rounds through scripted pointer input and hands a JSON report of each finished round to
 * the caller. It starts the session, presses its way through the menus, then repeats one step:
 * note where the bubbles are and how fast they move, release the drawn bow or press for a new
 * shot, and run a frame. These steps share the list of sightings, so tracking comes before
 * choosing. Frames go through one stepper, which times them and stops at the engine's quit flag.
 * Failures travel upwards as text, with an empty string for success.
 */
#include "app/autoplay.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>
#include <utility>

#include "app/classic_autoplay.hpp"
#include "app/game_session.hpp"
#include "app/round_result.hpp"
#include "archery/arrow_controller.hpp"
#include "archery/bow_draw.hpp"
#include "platform/camera.hpp"
#include "platform/clock.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/physics_world.hpp"
#include "platform/scene.hpp"
#include "platform/settings_store.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_node.hpp"
#include "platform/ui_system.hpp"
#include "state/game_manager.hpp"
#include "state/game_names.hpp"
#include "state/prefs_manager.hpp"
#include "state/shared_state.hpp"

namespace qp::app {

using nlohmann::json;

namespace {

constexpr double kTargetMemory = 1.5;  // seconds a bubble shot at is left to that arrow
constexpr double kRoundSlack = 40;     // seconds past a round's length before giving up
// The bow's drawing bounds, kept a few pixels inside.
constexpr float kDrawMargin = 4;
constexpr Vec2 kDrawMin{ArrowController::kDrawMinX + kDrawMargin,
                        ArrowController::kDrawMinY + kDrawMargin};
constexpr Vec2 kDrawMax{ArrowController::kDrawMaxX - kDrawMargin,
                        ArrowController::kDrawMaxY - kDrawMargin};

GameObject* findAnywhere(Scene& scene, const std::string& name) {
    GameObject* found = nullptr;
    scene.forEachObject([&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

// Seconds and nanoseconds joined as milliseconds: 2 s and 500000 ns give 2000.5. Only the
// difference between two readings on the same thread is of use.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// This thread's CPU clock is read through a system call, some 5% of a headless round when read
// every frame, so the soak asks for it and other runs do without.
bool measuresFrameCpu() {
    const char* value = std::getenv("QP_MEASURE_FRAME_CPU");
    return value && std::string_view(value) == "1";
}

bool insideDrawingBounds(Vec3 pixel) {
    return pixel.x > kDrawMin.x && pixel.x < kDrawMax.x && pixel.y > kDrawMin.y &&
           pixel.y < kDrawMax.y;
}

}  // namespace

// The members build on each other in the order the header declares them: driver from engine, input
// from driver, stepper from engine and input. Reordering the fields would let one use another
// before it is built.
AutoplayPlayer::AutoplayPlayer(GameSession& session, const Options& options)
    : session_(session),
      engine_(session.engine()),
      options_(options),
      driver_(engine_),
      input_(driver_),
      frames_(engine_, input_) {}

// cpuMark_ reads timesCpu_, so that field must stay declared before it. The first frame's CPU
// figure counts from here.
FrameStepper::FrameStepper(const Engine& engine, ScriptedInput& input)
    : engine_(engine),
      input_(input),
      timesCpu_(measuresFrameCpu()),
      cpuMark_(timesCpu_ ? threadCpuMs() : 0) {}

void FrameStepper::stepFrames(int frames) {
    // The quit flag is looked at before each frame, so fewer frames than asked may run.
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        input_.stepFrames(1);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        longestMs_ = std::max(longestMs_, took.count());
        if (!timesCpu_) continue;
        // One reading a frame: a frame's CPU time runs from the end of the one before and
        // includes the player's own thinking between them, so the figure errs on the high side.
        const double cpuNow = threadCpuMs();
        // The exchange stores the new reading and returns the old: a mark of 100 and a reading of
        // 104.5 make this frame 4.5 ms.
        longestCpuMs_ = std::max(longestCpuMs_, cpuNow - std::exchange(cpuMark_, cpuNow));
    }
}

void FrameStepper::runFor(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing an extra frame.
    const double end = engine_.clock().realTime + seconds - 1e-9;
    while (engine_.clock().realTime < end && !engine_.quitRequested()) stepFrames(1);
}

double FrameStepper::takeLongestMs() {
    return std::exchange(longestMs_, 0.0);
}

double FrameStepper::takeLongestCpuMs() {
    return std::exchange(longestCpuMs_, 0.0);
}

std::optional<long> residentKb() {
    // The second field is the resident set, counted in pages.
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    if (!(statm >> sizePages >> residentPages) || pageBytes <= 0) return std::nullopt;
    // 5000 pages of 4096 bytes are 5000 * 4 = 20000 kB.
    return residentPages * (pageBytes / 1024);
}

// Rounds to thousandths, so 16.66667 is stored as 16.667. Taking the stepper's figures resets
// them, so call this once per round; frames stepped between rounds count towards the next one.
void addFrameFigures(json& round, FrameStepper& frames) {
    round["max_frame_ms"] = std::round(frames.takeLongestMs() * 1000) / 1000;
    if (frames.timesCpu())
        round["max_frame_cpu_ms"] = std::round(frames.takeLongestCpuMs() * 1000) / 1000;
    if (const std::optional<long> kb = residentKb()) round["rss_kb"] = *kb;
}

std::string pressControl(Engine& engine, FrameStepper& frames, const std::string& name) {
    const std::vector<UiButton*> buttons = engine.ui().pressableButtons(name);
    // Two controls of the same name are refused just as none is, since the name would not say
    // which to tap.
    if (buttons.size() != 1) return "the control \"" + name + "\" cannot be pressed now";
    auto* node = buttons.front()->gameObject().getComponent<UiNode>();
    ScriptedInput& input = frames.input();
    input.tap(input.nextFrame(), node->worldRect().centre());
    frames.stepFrames(2);
    return {};
}

std::string AutoplayPlayer::press(const std::string& name) {
    return pressControl(engine_, frames_, name);
}

std::string AutoplayPlayer::enterRound() {
    frames_.runFor(1.5);
    if (std::string e = press("play"); !e.empty()) return e;
    if (options_.mode == AutoplayMode::Time) {
        if (std::string e = press(names::kTimeMode); !e.empty()) return e;
        return press(names::challenge(options_.challenge));
    }
    if (std::string e = press(names::kCandyMode); !e.empty()) return e;
    // Levels 16 and up take one press to the right first; level 15 does not.
    if (options_.level > 15)
        if (std::string e = press("LevelSelection_right_btn"); !e.empty()) return e;
    const std::string level = "Level" + std::to_string(options_.level);
    // Looked up before pressing so that a locked level gets its own message instead of the general
    // one.
    if (engine_.ui().pressableButtons(level).empty())
        return "level " + std::to_string(options_.level) + " is still locked in this data folder";
    return press(level);
}

bool AutoplayPlayer::roundOver() const {
    // An empty reference counts as not over; the time limit in playRounds then ends the wait.
    return resultPanel_ && resultPanel_->activeInHierarchy();
}

void AutoplayPlayer::trackBubbles() {
    if (!bubbleParent_) bubbleParent_ = engine_.scene().find(names::kBubbleParent);
    GameObject* parent = bubbleParent_.get();
    const float dt = engine_.clock().deltaTime;
    std::vector<Seen> now;
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        GameObject& bubble = *parent->child(i);
        if (!bubble.compareTag(names::kBubbleTag) || bubble.destroyed()) continue;
        Seen s{Ref<GameObject>(bubble), bubble.transform().position(), {}, 0};
        for (const Seen& before : seen_) {
            if (before.bubble.get() != &bubble) continue;
            // Moving 0.05 units in 0.02 s makes 2.5 units per second. When no time has passed the
            // old velocity is kept, which also avoids dividing by zero. A bubble seen for the
            // first time has velocity 0 and is aimed at as if it stood still.
            s.velocity = dt > 0 ? (s.position - before.position) / dt : before.velocity;
            s.targetedUntil = before.targetedUntil;
        }
        now.push_back(s);
    }
    // Bubbles that are gone were not copied, so they drop out here.
    seen_ = std::move(now);
}

// Ranks a bubble by its first child: 3 for wanted candy, 2 for coins and power-ups, 1 for candy
// the level does not ask for, 0 for the rest. chooseShot starts its best at 0, so rank 0 is never
// shot at.
int AutoplayPlayer::priorityOf(GameObject& bubble) const {
    GameObject* cargo = bubble.child(0);
    if (!cargo) return 0;
    const bool candyMode = options_.mode == AutoplayMode::Candy;
    if (cargo->compareTag(names::kCoinTag)) return 2;
    if (cargo->compareTag(names::kPowerUpTag)) return 2;
    if (!cargo->compareTag(names::kCandyTag)) return 0;
    if (!candyMode) return 3;
    const GameManager& gm = GameManager::Instance();
    // Names and counts are matched by position. Counts are text: "3" is still wanted, while with
    // "0" or "-1" the candy falls to rank 1.
    for (std::size_t i = 0; i < gm.CandyName.size(); ++i)
        if (gm.CandyName[i] == cargo->name() && i < gm.CandyCount.size() &&
            gm.CandyCount[i] != "0" && gm.CandyCount[i].front() != '-')
            return 3;
    return 1;
}

// Leads the shot: the earliest flight time at which a draw of at most full strength meets the
// bubble where it will be, with the pointer inside the drawing bounds.
std::optional<Vec2> AutoplayPlayer::aimAt(const Camera& camera, Vec3 from, Vec3 target,
                                          Vec3 velocity) const {
    for (float t = Clock::kFixedStep * 3; t <= kLongestAimedFlight; t += Clock::kFixedStep) {
        const Vec3 meet = target + velocity * t;
        // After t seconds the arrow is at from + v * t + gravity * t * t / 2; this is solved for
        // v. Sideways, 4 units in 0.5 s need a speed of 8.
        const Vec3 need{(meet.x - from.x) / t,
                        (meet.y - from.y - 0.5f * PhysicsWorld::kGravity * t * t) / t, 0};
        const float speed = need.length();
        // A short flight may need more than a full draw gives, so longer ones are tried. Zero
        // speed is skipped because the next line divides by it.
        if (speed > bow_draw::kFullDrawSpeed || speed <= 0) continue;
        const Vec3 direction = need / speed;
        // The pointer goes opposite to the flight, in proportion to speed: half the full speed
        // takes half the full draw distance.
        const Vec3 pointer =
            from - direction * (bow_draw::kFullDrawDistance * speed / bow_draw::kFullDrawSpeed);
        const Vec3 pixel = camera.worldToScreen(pointer);
        if (insideDrawingBounds(pixel)) return Vec2{pixel.x, pixel.y};
    }
    return std::nullopt;
}

std::optional<AutoplayPlayer::Shot> AutoplayPlayer::chooseShot() {
    GameObject* arrow = engine_.scene().find("arrow");
    GameObject* bow = arrow ? arrow->parent() : nullptr;
    if (!bow) return std::nullopt;
    if (!camera_) camera_ = Camera::main(engine_.scene());
    if (!camera_) return std::nullopt;
    const Vec3 from = bow->transform().position();
    const double now = engine_.clock().time;
    Seen* best = nullptr;
    Vec2 bestPixel;
    int bestPriority = 0;
    for (Seen& s : seen_) {
        if (!s.bubble || s.targetedUntil > now) continue;
        const int priority = priorityOf(*s.bubble);
        // Only a strictly better rank goes on, so the first of equals keeps its place and the
        // others are spared the flight search.
        if (priority <= bestPriority) continue;
        if (auto pixel = aimAt(*camera_, from, s.position, s.velocity)) {
            best = &s;
            bestPixel = *pixel;
            bestPriority = priority;
        }
    }
    if (!best) return std::nullopt;
    // A bubble shot at when the clock reads 10 is left alone until 11.5; trackBubbles carries the
    // mark into later lists. best points into seen_, so the list must not change before this.
    best->targetedUntil = now + kTargetMemory;
    return Shot{bestPixel, best->bubble};
}

// A shot spans two calls: the first presses and sets drawFrames_ to 1, its frame draws the bow,
// and the second releases.
void AutoplayPlayer::playFrame() {
    trackBubbles();
    // Comes before the pause check, so that the pointer is up before the resume control is tapped.
    if (drawFrames_ > 0) {
        input_.pointerUp(input_.nextFrame());
        drawFrames_ = 0;
    } else if (UI_ManagerFields::gamepause_status) {
        // A watched game whose window loses the focus waits behind the pause panel; the
        // player resumes it, as a person would.
        if (press("pauseresumebtn").empty()) return;
    } else if (ArrowControllerFields::arrowSettled) {
        if (auto shot = chooseShot()) {
            input_.pointerDown(input_.nextFrame(), shot->pixel);
            drawFrames_ = 1;
        }
    }
    // A successful resume has returned already, having stepped its own frames; a failed one comes
    // here so that time still passes.
    frames_.stepFrames(1);
}

json AutoplayPlayer::roundReport(double simSeconds, double wallMs) {
    const auto roundTenth = [](double v) { return std::round(v * 10) / 10; };
    json out =
        roundResult(options_.mode == AutoplayMode::Candy ? RoundStart{"candy", options_.level}
                                                         : RoundStart{"time", options_.challenge});
    out["sim_s"] = roundTenth(simSeconds);
    out["wall_ms"] = roundTenth(wallMs);
    addFrameFigures(out, frames_);
    return out;
}

std::string AutoplayPlayer::playClassic(const std::function<void(const json&)>& onRound) {
    frames_.runFor(1.5);
    return playClassicRounds(engine_, frames_, options_.rounds, onRound);
}

std::string AutoplayPlayer::play(const std::function<void(const json&)>& onRound) {
    const std::string failure = playRounds(onRound);
    // Asked to stop (the window closed): the play ends where it is, which is no failure.
    return engine_.quitRequested() ? std::string() : failure;
}

std::string AutoplayPlayer::playRounds(const std::function<void(const json&)>& onRound) {
    session_.start();
    if (options_.mode == AutoplayMode::Classic) return playClassic(onRound);
    resultPanel_ = findAnywhere(engine_.scene(), "Challenge_EndPanel");
    if (std::string e = enterRound(); !e.empty()) return e;
    for (int round = 1; round <= options_.rounds; ++round) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double simStart = engine_.clock().time;
        // In game seconds: a 60-second round is given up once 100 have passed.
        const double limit = UI_ManagerFields::selected_time + kRoundSlack;
        while (!roundOver()) {
            if (engine_.quitRequested()) return "asked to stop";
            if (engine_.clock().time - simStart > limit) return "a round did not end";
            playFrame();
        }
        // The round can end between press and release. The pointer is let go first, so that the
        // next control gets a press of its own.
        if (drawFrames_ > 0) {
            input_.pointerUp(input_.nextFrame());
            drawFrames_ = 0;
        }
        const std::chrono::duration<double, std::milli> wall =
            std::chrono::steady_clock::now() - wallStart;
        onRound(roundReport(engine_.clock().time - simStart, wall.count()));
        if (round == options_.rounds) break;
        frames_.stepFrames(30);
        // Retry is taken when it can be pressed, otherwise forward; if that cannot be pressed
        // either, its reason ends the play.
        const bool retry = !engine_.ui().pressableButtons("retryscenebtn").empty();
        if (std::string e = press(retry ? "retryscenebtn" : "forwardbtn"); !e.empty()) return e;
        // Old positions and target marks must not carry over into the next round.
        seen_.clear();
    }
    return {};
}

}  // namespace qp::app
