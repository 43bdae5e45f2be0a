#pragma once

namespace qp::app {

// Exit codes besides 0 (done) and 1 (a problem named on standard error).
constexpr int kFolderInUseExit = 3;       // another copy of the game has the data folder
constexpr int kUnexpectedErrorExit = 70;  // stopped on an error the game did not foresee

// Parses the command line and runs the game in the mode it asks for; returns the exit code.
int run(int argc, char** argv);

// The last line of defence, for main(): logs what stopped the game and says so on standard
// error. What the store had committed stays saved.
int stopOnUnexpectedError(const char* what);

}  // namespace qp::app
