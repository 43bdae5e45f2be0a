#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/script.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/headless/scripted_input.hpp"

namespace qp::app {

class GameSession;

// Saves what the screen shows now as a PNG at 1024 x 600; false with a log line on failure.
using ScreenshotWriter = std::function<bool(const std::filesystem::path&)>;

// Plays a script on a headless session. The store lines that open the script are written
// before the scene starts; every other action runs in order, input actions each taking one
// frame. Screenshots and dumps are written inside the data folder, by names relative to it.
// Returns an empty string, or the failure with its line number.
class ScriptRunner {
  public:
    ScriptRunner(GameSession& session, ScreenshotWriter screenshot);
    std::string run(const Script& script);
    // Goes on with more actions on the running scene (its store lines are written at once).
    std::string runMore(const Script& script);
    // The input a script plays through, for tests that do what no script line does (unplug a
    // controller).
    ScriptedInput& input() { return input_; }

  private:
    std::string perform(const ScriptAction& action);
    std::string press(const std::string& name);
    std::string writeFile(const ScriptAction& action);
    void prepareStore(const ScriptAction& action);
    void keyAction(const ScriptAction& action);
    void padAction(const ScriptAction& action);

    GameSession& session_;
    ScreenshotWriter screenshot_;
    HeadlessDriver driver_;
    ScriptedInput input_;
    // A script's first controller line plugs in a virtual controller.
    bool padPlugged_ = false;
};

}  // namespace qp::app
