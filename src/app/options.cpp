#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace qp::app {

namespace {

void addFlags(CLI::App& cli, Options& o, std::string& mode, bool& fullscreen, bool& windowed) {
    cli.add_flag("--headless", o.headless, "Run without a window (offscreen, fixed frame time)");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the built-in player play, in the window or with --headless; prints one "
                 "JSON line per round");
    cli.add_option("--mode", mode, "Autoplay mode")
        ->check(CLI::IsMember({"candy", "time", "classic"}));
    cli.add_option("--level", o.level, "Candy level to autoplay")->check(CLI::Range(1, 30));
    cli.add_option("--challenge", o.challenge, "Time challenge to autoplay, in seconds")
        // Checked as text: a number check lets an empty value through as 0.
        ->check(CLI::IsMember({"30", "60", "90"}));
    cli.add_option("--rounds", o.rounds, "Rounds to autoplay")->check(CLI::Range(1, 1000000));
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--script", o.script, "Run the actions of a script file (needs --headless)")
        ->check(CLI::ExistingFile);
    cli.add_option("--data-dir", o.dataDir, "Folder for progress and screenshots");
    cli.add_option("--assets", o.assets, "Folder of the game's art, sounds and level file")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--fullscreen", fullscreen, "Start in fullscreen");
    cli.add_flag("--windowed", windowed, "Start in a window");
    cli.add_flag("--mute", o.mute, "Start with all sound off");
    cli.add_option("--quit-after", o.quitAfter, "Leave by itself after this many seconds")
        ->check(CLI::NonNegativeNumber)
        // "nan" passes the check above and would make a timer that never fires.
        ->check(CLI::Validator(
            [](const std::string& text) {
                return std::isfinite(std::strtod(text.c_str(), nullptr))
                           ? std::string{}
                           : "a number of seconds is needed, not \"" + text + "\"";
            },
            "FINITE"));
    cli.add_flag("-v,--verbose", o.verbose, "Log diagnostics to standard error");
}

}  // namespace

std::variant<Options, CommandLineExit> parseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"Quiverpop: draw the bow, pop the bubbles, collect the candies."};
    cli.set_version_flag("--version", std::string("quiverpop ") + QP_VERSION);
    Options o;
    std::string mode = "candy";
    bool fullscreen = false, windowed = false;
    addFlags(cli, o, mode, fullscreen, windowed);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLineExit{0, cli.help()};
    } catch (const CLI::CallForVersion&) {
        return CommandLineExit{0, std::string("quiverpop ") + QP_VERSION + "\n"};
    } catch (const CLI::ParseError& e) {
        return CommandLineExit{2,
                               std::string("quiverpop: ") + e.what() + " (see quiverpop --help)\n"};
    }
    if (fullscreen && windowed)
        return CommandLineExit{2, "quiverpop: --fullscreen and --windowed exclude each other\n"};
    if (fullscreen || windowed) o.fullscreen = fullscreen;
    static const std::map<std::string, AutoplayMode> modes{{"candy", AutoplayMode::Candy},
                                                           {"time", AutoplayMode::Time},
                                                           {"classic", AutoplayMode::Classic}};
    o.mode = modes.at(mode);
    if (!o.script.empty() && !o.headless)
        return CommandLineExit{2, "quiverpop: --script needs --headless\n"};
    if (o.autoplay && !o.script.empty())
        return CommandLineExit{2, "quiverpop: choose --autoplay or --script, not both\n"};
    return o;
}

}  // namespace qp::app
