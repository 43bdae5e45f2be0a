#include "platform/random.hpp"

namespace qp {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 2^24 + 1 evenly spaced steps, so that both ends can come up.
    constexpr std::uint32_t kSteps = 1u << 24;
    const auto step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

int Random::rangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

}  // namespace qp
