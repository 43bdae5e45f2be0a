#pragma once

#include <string>

namespace qp::app {

// The manual page (section 6, roff) written from the option table --help shows, with the same
// ways to start, files and keys.
std::string manPage();

}  // namespace qp::app
