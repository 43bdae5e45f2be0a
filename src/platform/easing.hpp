#pragma once

#include <cstdint>
#include <string_view>

namespace qp {

// The shape of a tween over its time. Scene data names curves by their usual names, so a
// curve here keeps the look that name stands for.
enum class Ease : std::uint8_t { Linear, Spring, EaseOutSine, EaseOutQuad, EaseOutElastic };

// "linear", "spring", "easeOutSine", "easeOutQuad" or "easeOutElastic". Any other name is
// logged and plays as linear, so a typo in scene data slows nothing down but still shows.
Ease easeFromName(std::string_view name);

// How far along a tween is at fraction t of its time. t is held to 0..1; every curve starts
// at 0 and ends at exactly 1, and spring and elastic overshoot 1 on the way.
float evaluate(Ease ease, float t);

}  // namespace qp
