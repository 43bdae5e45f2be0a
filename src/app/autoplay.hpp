#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/headless/scripted_input.hpp"
#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace qp {
class Camera;
class Engine;
class GameObject;
}  // namespace qp

namespace qp::app {

class GameSession;

// Steps the autoplay's frames one at a time and keeps the longest time one engine frame took,
// so that a round can report its worst frame and not only its average.
class FrameStepper {
  public:
    FrameStepper(const Engine& engine, ScriptedInput& input);

    void stepFrames(int frames);
    // Whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);
    // The longest frame since the last call, in milliseconds of wall time and of this thread's
    // CPU time (each the longest of its own kind); 0 when no frame ran.
    double takeLongestMs();
    double takeLongestCpuMs();
    // Whether CPU times are taken: only with QP_MEASURE_FRAME_CPU=1 in the environment.
    bool timesCpu() const { return timesCpu_; }
    ScriptedInput& input() { return input_; }

  private:
    const Engine& engine_;
    ScriptedInput& input_;
    double longestMs_ = 0;
    double longestCpuMs_ = 0;
    bool timesCpu_;
    double cpuMark_;  // this thread's CPU clock at the end of the last frame
};

// This process's resident memory in kilobytes, or nothing when /proc cannot tell.
std::optional<long> residentKb();

// Adds the round's worst frame (wall and CPU time) and, where known, the memory in use at its end.
void addFrameFigures(nlohmann::json& round, FrameStepper& frames);

// The players aim at flight times a physics step apart, up to this long: a bubble or target
// further off in time is not shot at yet.
constexpr float kLongestAimedFlight = 2;

// Taps the one shown, enabled control named `name` and lets two frames pass. Returns an empty
// string, or why it cannot be pressed now.
std::string pressControl(Engine& engine, FrameStepper& frames, const std::string& name);

// A built-in player for headless runs. It plays only through the real input path (pointer
// down inside the drawing bounds, a frame of drawing, release) and reads only what the screen
// shows: where the bubbles are, what they carry, the result panel. One JSON object per
// finished round.
class AutoplayPlayer {
  public:
    AutoplayPlayer(GameSession& session, const Options& options);

    // Plays the asked rounds; each finished round goes to `onRound`. Returns an empty string,
    // or why it could not go on. The engine's quit flag ends the play after the frame that
    // raised it; a round cut short is not reported.
    std::string play(const std::function<void(const nlohmann::json&)>& onRound);

  private:
    std::string playRounds(const std::function<void(const nlohmann::json&)>& onRound);
    struct Shot {
        Vec2 pixel;
        Ref<GameObject> bubble;
    };
    std::string playClassic(const std::function<void(const nlohmann::json&)>& onRound);
    std::string enterRound();
    std::string press(const std::string& name);
    bool roundOver() const;
    void playFrame();
    std::optional<Shot> chooseShot();
    std::optional<Vec2> aimAt(const Camera& camera, Vec3 from, Vec3 target, Vec3 velocity) const;
    int priorityOf(GameObject& bubble) const;
    nlohmann::json roundReport(double simSeconds, double wallMs);
    void trackBubbles();

    GameSession& session_;
    Engine& engine_;
    Options options_;
    HeadlessDriver driver_;
    ScriptedInput input_;
    FrameStepper frames_;
    struct Seen {
        Ref<GameObject> bubble;
        Vec3 position;
        Vec3 velocity;
        double targetedUntil = 0;
    };
    std::vector<Seen> seen_;
    int drawFrames_ = 0;
    Ref<GameObject> resultPanel_;
    Ref<GameObject> bubbleParent_;
    Ref<Camera> camera_;
};

}  // namespace qp::app
