#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qp {

class Engine;
class ScriptedInput;

namespace app {

class FrameStepper;

struct ClassicAutoplayReport {
    // One object per round played: "score", "shots" and the stored "high_score" after it, with
    // the round's worst frame and the memory in use at its end.
    std::vector<nlohmann::json> rounds;
    // Why play stopped early; empty when every round was played.
    std::string error;
};

// From the main menu, opens the classic scene with its control and plays `rounds` rounds
// through the pointer as a player would: a press in the field, one frame of drawing, the
// release, each shot aimed at the target's gold.
ClassicAutoplayReport playClassicRounds(Engine& engine, ScriptedInput& input, int rounds);
// The same, timing its frames on `frames`, which may already hold frames played before. Each
// round goes to `onRound` as it ends, so that a long run keeps none of them; returns why play
// stopped early, or an empty string.
std::string playClassicRounds(Engine& engine, FrameStepper& frames, int rounds,
                              const std::function<void(const nlohmann::json&)>& onRound);

}  // namespace app
}  // namespace qp
