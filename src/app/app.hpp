#pragma once

namespace qp::app {

// Parses the command line and runs the game in the mode it asks for; returns the exit code.
int run(int argc, char** argv);

}  // namespace qp::app
