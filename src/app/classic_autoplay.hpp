#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qp {

class Engine;
class ScriptedInput;

namespace app {

struct ClassicAutoplayReport {
    // One object per round played: "score", "shots" and the stored "high_score" after it.
    std::vector<nlohmann::json> rounds;
    // Why play stopped early; empty when every round was played.
    std::string error;
};

// From the main menu, opens the classic scene with its control and plays `rounds` rounds
// through the pointer as a player would: a press in the field, one frame of drawing, the
// release, each shot aimed at the target's gold.
ClassicAutoplayReport playClassicRounds(Engine& engine, ScriptedInput& input, int rounds);

}  // namespace app
}  // namespace qp
