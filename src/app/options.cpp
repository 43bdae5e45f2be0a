/*
 * Turns the command line into Options, or into an exit with its text and code. CLI11 checks each
 * value by itself while parsing; afterwards the window flags and the mode name are converted, and
 * the refusal table judges how the flags go together. That order matters, since the table reads
 * the finished Options. optionHelp sets up the same parser through describe, so the manual page
 * lists the options that are really accepted.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <map>

#include "app/help_text.hpp"

namespace qp::app {

namespace {

// What the flags give before it becomes Options.
struct RawFlags {
    // Must be a key of the mode table in parseCommandLine, since it is looked up there even when
    // --mode is not given.
    std::string mode = "candy";
    bool fullscreen = false;
    bool windowed = false;
};

// "nan" passes a non-negative check and would make a timer that never fires.
CLI::Validator finiteNumber() {
    return CLI::Validator(
        [](const std::string& text) {
            // For CLI11 an empty result means the value passes, and other text is the error shown.
            // "2.5" passes; "inf" and "1e999" both read as infinity and are refused. Text that is
            // no number reads as 0 and passes here, so it is left to the non-negative check beside
            // this one.
            return std::isfinite(std::strtod(text.c_str(), nullptr))
                       ? std::string{}
                       : "a number of seconds is needed, not \"" + text + "\"";
        },
        "FINITE");
}

// The value's name says what it takes; the check's own name would repeat it in --help.
CLI::Validator unnamed(CLI::Validator check) {
    // Works on a copy, because checks such as CLI::ExistingFile are shared objects of the library.
    check.description("");
    return check;
}

// CLI11 keeps references to the fields and writes them during parsing, so o and raw must outlive
// the parser's use.
void addFlags(CLI::App& cli, Options& o, RawFlags& raw) {
    cli.add_flag("--headless", o.headless, "Run without a window, with --autoplay or --script");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the built-in player play; prints one JSON line per round");
    cli.add_option("--mode", raw.mode, "Autoplay mode (default candy)")
        ->type_name("candy|time|classic")
        ->check(unnamed(CLI::IsMember({"candy", "time", "classic"})));
    cli.add_option("--level", o.level, "Candy level to autoplay, 1 to 30 (with --mode candy)")
        ->type_name("N")
        ->check(unnamed(CLI::Range(1, 30)));
    cli.add_option("--challenge", o.challenge, "Time challenge to autoplay (with --mode time)")
        ->type_name("30|60|90")
        // Checked as text: a number check lets an empty value through as 0.
        ->check(unnamed(CLI::IsMember({"30", "60", "90"})));
    cli.add_option("--rounds", o.rounds, "Rounds to autoplay, 1 to 1000000 (default 1)")
        ->type_name("K")
        ->check(unnamed(CLI::Range(1, 1000000)));
    cli.add_option("--seed", o.seed, "Seed of the random generator")->type_name("S");
    cli.add_option("--script", o.script, "Run the actions of a script file (with --headless)")
        ->type_name("FILE")
        ->check(unnamed(CLI::ExistingFile));
    cli.add_option("--replay", o.replay,
                   "Play a recorded round again (with --headless --verify: check its result)")
        ->type_name("FILE");
    cli.add_flag("--verify", o.verify,
                 "With --headless --replay: re-simulate the round and compare its result");
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, settings, logs and screenshots")
        ->type_name("DIR");
    cli.add_option("--assets", o.assets, "Folder of the game's art, sounds and level file")
        ->type_name("DIR")
        ->check(unnamed(CLI::ExistingDirectory));
    cli.add_flag("--fullscreen", raw.fullscreen, "Start in fullscreen");
    cli.add_flag("--windowed", raw.windowed, "Start in a window");
    cli.add_flag("--mute", o.mute, "Start with all sound off");
    cli.add_option("--quit-after", o.quitAfter,
                   "Leave a window's play by itself after this many seconds")
        ->type_name("SECONDS")
        ->check(unnamed(CLI::NonNegativeNumber))
        ->check(unnamed(finiteNumber()));
    cli.add_flag("-v,--verbose", o.verbose, "Log diagnostics to standard error");
}

std::string description() {
    std::string text = "Quiverpop: draw the bow, pop the bubbles, collect the candies.\n\n";
    for (const HelpLine& line : usageLines()) text += "  " + line.left + "\n";
    return text;
}

void describe(CLI::App& cli, Options& o, RawFlags& raw) {
    cli.description(description());
    cli.set_version_flag("--version", std::string("quiverpop ") + QP_VERSION);
    addFlags(cli, o, raw);
}

// A flag given where it means nothing: it would be silently ignored, and the run would not
// be the one asked for.
struct Refusal {
    // Spelled as in addFlags: counting a name the parser does not know throws.
    const char* flag;
    // True when the flag has no meaning with these options. It is called only if the flag was
    // given.
    bool (*meaningless)(const Options&);
    const char* reason;
};

// The first row that applies gives the message, so the broader reason comes before the narrower
// one. "--level 3" alone is answered with "--level is for --autoplay"; with "--autoplay --mode
// time" added, that row passes and the next one answers "--level is for --mode candy".
const Refusal kRefusals[] = {
    {"--headless",
     [](const Options& o) { return !o.autoplay && o.script.empty() && o.replay.empty(); },
     "--headless needs --autoplay, --script or --replay"},
    {"--replay", [](const Options& o) { return o.autoplay || !o.script.empty(); },
     "--replay plays a recorded round, not with --autoplay or --script"},
    {"--replay", [](const Options& o) { return o.headless && !o.verify; },
     "--headless --replay needs --verify"},
    {"--verify", [](const Options& o) { return o.replay.empty() || !o.headless; },
     "--verify is for --headless --replay FILE"},
    {"--data-dir", [](const Options& o) { return o.verify; },
     "--data-dir is not for --verify: it plays the round on progress of its own, in memory"},
    {"--script", [](const Options& o) { return !o.headless; }, "--script needs --headless"},
    {"--script", [](const Options& o) { return o.autoplay; },
     "choose --autoplay or --script, not both"},
    {"--mode", [](const Options& o) { return !o.autoplay; }, "--mode is for --autoplay"},
    {"--level", [](const Options& o) { return !o.autoplay; }, "--level is for --autoplay"},
    {"--level", [](const Options& o) { return o.mode != AutoplayMode::Candy; },
     "--level is for --mode candy"},
    {"--challenge", [](const Options& o) { return !o.autoplay; }, "--challenge is for --autoplay"},
    {"--challenge", [](const Options& o) { return o.mode != AutoplayMode::Time; },
     "--challenge is for --mode time"},
    {"--rounds", [](const Options& o) { return !o.autoplay; }, "--rounds is for --autoplay"},
    {"--quit-after", [](const Options& o) { return o.headless; },
     "--quit-after is for play in a window; a --headless run ends by itself"},
    {"--quit-after", [](const Options& o) { return o.autoplay; },
     "--quit-after is for play in a window; --autoplay ends after its --rounds"},
    {"--fullscreen", [](const Options& o) { return o.headless; },
     "--fullscreen is for a window, not --headless"},
    {"--windowed", [](const Options& o) { return o.headless; },
     "--windowed is for a window, not --headless"},
};

const char* meaninglessFlag(const CLI::App& cli, const Options& o) {
    // The count is needed because a value can equal its default: "--rounds 1" without --autoplay
    // leaves Options unchanged, yet it was asked for and is refused.
    for (const Refusal& refusal : kRefusals)
        if (cli.count(refusal.flag) > 0 && refusal.meaningless(o)) return refusal.reason;
    return nullptr;
}

CommandLineExit refuse(const std::string& why) {
    // Status 2 is the one the manual page promises for a refused flag.
    return {2, "quiverpop: " + why + " (see quiverpop --help)\n"};
}

}  // namespace

std::variant<Options, CommandLineExit> parseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"", "quiverpop"};
    Options o;
    RawFlags raw;
    describe(cli, o, raw);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return CommandLineExit{0, cli.help() + helpFooter(dataPaths({}))};
    } catch (const CLI::CallForVersion&) {
        return CommandLineExit{0, std::string("quiverpop ") + QP_VERSION + "\n"};
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    if (raw.fullscreen && raw.windowed)
        return refuse("--fullscreen and --windowed exclude each other");
    // With neither flag the optional stays empty, which leaves the choice to what the player had.
    // After the test above at most one flag is set, so --windowed alone stores false.
    if (raw.fullscreen || raw.windowed) o.fullscreen = raw.fullscreen;
    static const std::map<std::string, AutoplayMode> modes{{"candy", AutoplayMode::Candy},
                                                           {"time", AutoplayMode::Time},
                                                           {"classic", AutoplayMode::Classic}};
    // The lookup cannot fail: the check on --mode admits just these three names.
    o.mode = modes.at(raw.mode);
    if (const char* why = meaninglessFlag(cli, o)) return refuse(why);
    return o;
}

// Reads the configured parser without parsing anything, so o and raw serve only as targets for it
// to refer to.
std::vector<OptionHelp> optionHelp() {
    CLI::App cli{"", "quiverpop"};
    Options o;
    RawFlags raw;
    describe(cli, o, raw);
    std::vector<OptionHelp> help;
    for (const CLI::Option* option : cli.get_options()) {
        std::string names;
        // Asks for all the names without the positional form. They come joined by bare commas, and
        // the loop turns "-v,--verbose" into "-v, --verbose".
        for (const char c : option->get_name(false, true)) {
            names.push_back(c);
            if (c == ',') names.push_back(' ');
        }
        // A type size of 0 marks a flag, whose value is left empty. For the others the type name
        // is the bare "N" or "FILE", as unnamed has cleared the checks' descriptions that would be
        // appended to it.
        help.push_back({names, option->get_type_size() == 0 ? "" : option->get_type_name(),
                        option->get_description()});
    }
    return help;
}

}  // namespace qp::app
