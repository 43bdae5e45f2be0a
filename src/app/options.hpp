#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qp::app {

enum class AutoplayMode { Candy, Time, Classic };

struct Options {
    bool headless = false;
    bool autoplay = false;
    AutoplayMode mode = AutoplayMode::Candy;
    int level = 1;       // 1 to 30, as on the level buttons
    int challenge = 30;  // 30, 60 or 90 seconds
    int rounds = 1;
    std::uint32_t seed = 1;
    std::filesystem::path script;
    std::filesystem::path replay;  // a recorded round to play again
    bool verify = false;           // with --headless --replay: compare its result
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    std::optional<bool> fullscreen;  // none: as the player left it
    bool mute = false;
    bool verbose = false;
    double quitAfter = 0;  // seconds of play before leaving by itself; 0 = never
};

// What the command line asked for: options to run with, or an exit (help, version, or a
// bad flag) with the text to print and the code to leave with.
struct CommandLineExit {
    int code;
    std::string text;
};

std::variant<Options, CommandLineExit> parseCommandLine(int argc, const char* const* argv);

// One option as --help shows it, for the man page.
struct OptionHelp {
    std::string names;  // "-v, --verbose"
    std::string value;  // "N", or empty for a flag
    std::string description;
};
std::vector<OptionHelp> optionHelp();

}  // namespace qp::app
