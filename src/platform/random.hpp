#pragma once

#include <cstdint>
#include <random>

namespace qp {

// The one generator of a run, seeded from the command line so that a headless run repeats.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void reseed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Uniform whole number in [min, maxExclusive); min when the range is empty.
    int rangeInt(int min, int maxExclusive);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace qp
