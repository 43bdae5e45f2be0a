#pragma once

#include <optional>

namespace qp {

class Input;

// How the keyboard and a controller play a round: which way the aim turns, where the stick
// points, and whether the string is being drawn.
namespace play_controls {

// +1 raises the aim (Left, Up, A, W), -1 lowers it (Right, Down, D, S), 0 for neither or both.
float aimTurn(const Input& input);
// The left stick's direction in degrees (0 along x, up positive) while it is pushed well
// away from its rest.
std::optional<float> stickAim(const Input& input);
// Space, a controller's A, or its right trigger pressed past half way.
bool drawHeld(const Input& input);

}  // namespace play_controls
}  // namespace qp
