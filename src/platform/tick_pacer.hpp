#pragma once

#include <optional>

#include "platform/clock.hpp"

namespace qp {

// Turns the display's frames into fixed ticks of play: each frame runs as many ticks as real
// time has asked for since the last, so game time keeps pace with the wall clock at any
// display rate while every tick is the same length as a headless one.
//
// A fast display gets frames with no tick in them. A tick may run up to a quarter of a tick
// early, so that a display refreshing at about the tick rate, whose frames come a little
// early or late, still runs one tick a frame instead of swinging between none and two. After
// a stall (a window dragged, a machine busy) at most kMaxCatchUpTicks run in one frame and
// the rest of the time is let go: the play falls behind the wall clock rather than spending
// the next frames catching up with it.
class TickPacer {
  public:
    static constexpr int kMaxCatchUpTicks = 8;

    explicit TickPacer(double tickSeconds = Clock::kTickSeconds) : tick_(tickSeconds) {}

    // The ticks due at `now` (seconds from any fixed origin, never going back). The first
    // call always gives one, so that the first frame has something to show.
    int ticksDue(double now);
    // When the next tick falls due, on the clock `now` was read from.
    double nextTickAt() const;
    double tickSeconds() const { return tick_; }

  private:
    double tick_;
    std::optional<double> last_;
    // Real time not yet played, in seconds; down to a quarter tick below 0 after an early one.
    double owed_ = 0;
};

}  // namespace qp
