#pragma once

#include <nlohmann/json.hpp>

#include "platform/round_marks.hpp"

namespace qp::app {

// What a settled round came to, read from the round's counters and the store: the fields that
// the same round played again must give again. A candy round: "mode", "level", "stars",
// "collected", "required", "score", "coins", "coin_balance"; a time round: "mode",
// "challenge", "stage", "target", "score", "coins", "coin_balance"; a classic round: "mode",
// "score", "arrows_left".
nlohmann::json roundResult(const RoundStart& round);

}  // namespace qp::app
