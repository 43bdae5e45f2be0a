#pragma once

#include <cstdint>

namespace qp {

// Game time advances by the frame's duration times the time scale; real time ignores the
// scale. Both come from frame ticks, never from the wall clock, so a headless run with a
// fixed frame time is reproducible.
struct Clock {
    static constexpr float kFixedStep = 0.02f;
    // One tick of play. Headless runs and the window both advance in ticks of this length, so a
    // round plays out the same whatever the display's rate, and can be played again.
    static constexpr double kTickSeconds = 1.0 / 60.0;
    static constexpr double kMaxFrame = 0.25;
    // Sums of frame times drift by rounding; a wait due within this much counts as due.
    static constexpr double kTimeSlack = 1e-7;

    double time = 0;
    double realTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

}  // namespace qp
