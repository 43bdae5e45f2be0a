#pragma once

#include <iosfwd>

#include "app/options.hpp"

namespace qp::app {

// Exit codes of --headless --replay FILE --verify besides 0 (the same result) and 2 (not a
// replay, or damaged).
constexpr int kReplayDiffersExit = 3;
constexpr int kReplayOtherVersionExit = 4;

// Plays the replay named in `options` again on progress of its own, in memory, and prints what
// it came to as one JSON line on `out`; why it failed goes to `err`. Takes no lock and touches
// no data folder. Returns the exit code.
int verifyReplay(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace qp::app
