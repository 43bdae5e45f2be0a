#pragma once

#include <optional>

#include "platform/engine.hpp"
#include "platform/tick_pacer.hpp"

namespace qp {
class ReplayControls;
class SdlWindow;
}  // namespace qp

namespace qp::app {

class GameSession;
class ReplayPlayer;

enum class ViewingEnd { PlayedOut, Left, WindowClosed };

// Shows a round played again in the window. Each display frame runs the round's ticks that real
// time asks for, times the speed chosen (1x, 2x, 4x), and draws the last; the replay's controls
// are drawn over it on an engine of their own, which takes every press and key, so nothing of
// the viewer's reaches the round. Once the round has played out (or gone its own way) it stays
// on its last frame with a notice, for `leaveAfterEnd` seconds, or with none until the viewer
// leaves. `player` has begun its round on `session`.
class ReplayViewing {
  public:
    ReplayViewing(SdlWindow& window, GameSession& session, ReplayPlayer& player,
                  std::optional<double> leaveAfterEnd);
    ~ReplayViewing();
    ReplayViewing(const ReplayViewing&) = delete;
    ReplayViewing& operator=(const ReplayViewing&) = delete;

    // Display frames on the wall clock until the viewing ends.
    ViewingEnd run();
    // One display frame at `now` (seconds on the pacer's clock); the end once it has come.
    // Returns whether it drew. Tests call this with a clock of their own.
    bool playFrame(double now);
    std::optional<ViewingEnd> end() const { return end_; }
    Engine& controlsEngine() { return controlsEngine_; }

  private:
    bool playedOut() const;

    SdlWindow& window_;
    Engine& round_;
    ReplayPlayer& player_;
    std::optional<double> leaveAfterEnd_;
    Engine controlsEngine_;
    ReplayControls* controls_ = nullptr;
    TickPacer pacer_;
    std::optional<double> overAt_;
    std::optional<ViewingEnd> end_;
};

}  // namespace qp::app
