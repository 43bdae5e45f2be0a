#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace qp {

class Engine;

namespace app {

class FrameStepper;

// From the main menu, opens the classic scene with its control and plays `rounds` rounds
// through the pointer as a player would: a press in the field, one frame of drawing, the
// release, each shot aimed at the target's gold. Frames are stepped and timed on `frames`.
// Each round goes to `onRound` as it ends ("score", "shots", the stored "high_score" after it,
// the round's worst frame and the memory in use), so that a long run keeps none of them.
// Returns why play stopped early, or an empty string.
std::string playClassicRounds(Engine& engine, FrameStepper& frames, int rounds,
                              const std::function<void(const nlohmann::json&)>& onRound);

}  // namespace app
}  // namespace qp
