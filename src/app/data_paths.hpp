#pragma once

#include <filesystem>

namespace qp::app {

// Where progress is kept: the folder given on the command line, else
// $XDG_DATA_HOME/quiverpop (an absolute XDG_DATA_HOME only), else ~/.local/share/quiverpop.
std::filesystem::path progressFolder(const std::filesystem::path& fromCommandLine);

// The assets folder: the one given, else the one beside the installed binary, else the
// source tree's.
std::filesystem::path assetsFolder(const std::filesystem::path& fromCommandLine);

}  // namespace qp::app
