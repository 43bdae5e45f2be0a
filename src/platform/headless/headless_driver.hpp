#pragma once

#include "platform/engine.hpp"

namespace qp {

// Runs the engine with a fixed frame time and no window: what tests, autoplay and benchmarks
// play on. The same seed and the same input give the same run.
class HeadlessDriver {
  public:
    static constexpr double kDefaultFrame = Clock::kTickSeconds;

    explicit HeadlessDriver(Engine& engine, double frameSeconds = kDefaultFrame)
        : engine_(engine), frame_(frameSeconds) {}

    void stepFrames(int frames);
    // Whole frames until at least `seconds` of real time have passed.
    void runFor(double seconds);
    double frameSeconds() const { return frame_; }
    Engine& engine() { return engine_; }

  private:
    Engine& engine_;
    double frame_;
};

}  // namespace qp
