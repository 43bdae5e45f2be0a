#include "platform/easing.hpp"

#include <cmath>
#include <utility>

#include "platform/log.hpp"
#include "platform/math.hpp"

namespace qp {
namespace {

constexpr std::pair<std::string_view, Ease> kNames[] = {
    {"linear", Ease::Linear},
    {"spring", Ease::Spring},
    {"easeOutSine", Ease::EaseOutSine},
    {"easeOutQuad", Ease::EaseOutQuad},
    {"easeOutElastic", Ease::EaseOutElastic},
};

// Overshoots early, rings a few times and settles; the (1 + 1.2(1 - t)) factor lifts the
// start so the first swing is the largest.
float spring(float t) {
    const float rest = 1 - t;
    const float ringing = std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f);
    return (ringing + t) * (1 + 1.2f * rest);
}

// A decaying sine around 1 with one wobble every 0.3 of the tween. The closed form leaves
// 2^-10 of ringing at t = 1, so the ends are pinned to land exactly.
float elastic(float t) {
    constexpr float kPeriod = 0.3f;
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t - kPeriod / 4) * 2 * kPi / kPeriod) + 1;
}

}  // namespace

Ease easeFromName(std::string_view name) {
    for (const auto& [known, ease] : kNames)
        if (known == name) return ease;
    log::warn("unknown easing \"{}\"; the tween plays linear", name);
    return Ease::Linear;
}

float evaluate(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Spring:
            return spring(t);
        case Ease::EaseOutSine:
            return std::sin(t * kPi / 2);
        case Ease::EaseOutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::EaseOutElastic:
            return elastic(t);
    }
    return t;
}

}  // namespace qp
