#pragma once

#include <functional>
#include <string>

#include "platform/headless/headless_driver.hpp"
#include "platform/headless/scripted_input.hpp"

namespace qp::app {

// The splash before the main menu takes its buttons.
constexpr double kSplashSeconds = 1.5;
// Ticks a press may take to act, and the classic scene to open.
constexpr int kPressTicks = 3;
constexpr double kSceneSeconds = 3;
// Levels from this one are on the second page of the level selection.
constexpr int kSecondPageFrom = 16;

// Walks a session's screens headless, pressing their controls as a player would: to reach a
// round to play again, or the screen to come back to after watching one. Nothing is drawn.
class MenuWalk {
  public:
    // A press stops ticking early once `stop` is true (the round it led to has begun).
    MenuWalk(
        Engine& engine, double tickSeconds, std::function<bool()> stop = [] { return false; });

    // Taps the one shown, enabled control of that name; what is wrong otherwise.
    std::string press(const std::string& name);
    void wait(double seconds);
    // Ticks until `done`, for at most `seconds`; whether it came.
    bool waitFor(const std::function<bool()>& done, double seconds);

  private:
    Engine& engine_;
    HeadlessDriver driver_;
    ScriptedInput input_;
    std::function<bool()> stop_;
};

}  // namespace qp::app
