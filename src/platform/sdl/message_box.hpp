#pragma once

#include <string>

namespace qp {

// Shows a message in a dialog of its own and waits for the player to close it. For a window
// run that cannot start: a player who started the game from the desktop sees no standard
// error. Does nothing where no dialog can be shown (no display). Needs no SDL set-up.
void showErrorDialog(const std::string& message);

}  // namespace qp
