#pragma once

#include "platform/math.hpp"

// The look shared by every screen: one palette and one scale of type.
namespace qp::theme {

inline constexpr Color kInk{0.36f, 0.16f, 0.33f, 1};  // deep plum for text on light panels
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kCream{1, 0.97f, 0.92f, 1};
inline constexpr Color kGold{1, 0.83f, 0.25f, 1};
inline constexpr Color kShadowText{0.25f, 0.1f, 0.3f, 0.55f};
inline constexpr Color kInvisible{1, 1, 1, 0};
// Numbers over the play area are white with a plum rim, so they read over sky, cloud or bow.
inline constexpr Color kNumberOutline{0.36f, 0.16f, 0.33f, 1};
inline constexpr float kNumberOutlineWidth = 2.5f;

inline constexpr int kTitleSize = 72;
inline constexpr int kHeadingSize = 44;
inline constexpr int kButtonTextSize = 32;
inline constexpr int kBodySize = 24;
inline constexpr int kSmallSize = 20;

inline constexpr const char* kClickSound = "click";

}  // namespace qp::theme
