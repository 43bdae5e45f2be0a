#pragma once

#include <nlohmann/json.hpp>

namespace qp {
class Engine;
}

namespace qp::app {

// What a scripted run's `dump` writes: the screens shown, every label on them, the shared
// game state, the saved progress, and what left the game (ads asked for, links opened).
nlohmann::json dumpState(Engine& engine);

}  // namespace qp::app
