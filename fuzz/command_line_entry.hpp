#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/options.hpp"
#include "fuzz_outcome.hpp"

namespace qp::fuzz {

namespace command_line_detail {

// The words of a command line, one per line or per NUL-ended piece; a separator at the very
// end ends the last word rather than starting an empty one.
inline std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end =
            std::min(text.find_first_of(std::string_view("\n\0", 2), begin), text.size());
        words.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return words;
}

inline void checkOptions(const app::Options& o, FuzzOutcome& outcome) {
    if (o.level < 1 || o.level > 30) outcome.faults.push_back("a level outside 1 to 30");
    if (o.challenge != 30 && o.challenge != 60 && o.challenge != 90)
        outcome.faults.push_back("a challenge other than 30, 60 or 90");
    if (o.rounds < 1 || o.rounds > 1000000) outcome.faults.push_back("rounds outside 1 to 10^6");
    // NaN passes the flag's non-negative check and then never quits; only a negative is wrong.
    if (o.quitAfter < 0) outcome.faults.push_back("a negative quit-after");
    if (!o.script.empty() && !o.headless) outcome.faults.push_back("a script without --headless");
    if (o.autoplay && !o.script.empty()) outcome.faults.push_back("both autoplay and a script");
    // Flags that would be ignored; a default value left alone cannot be told from one given.
    if (o.headless && !o.autoplay && o.script.empty() && o.replay.empty())
        outcome.faults.push_back("--headless with nothing to run");
    if (o.verify && (o.replay.empty() || !o.headless))
        outcome.faults.push_back("--verify without --headless --replay");
    if (!o.replay.empty() && (o.autoplay || !o.script.empty()))
        outcome.faults.push_back("a replay with autoplay or a script");
    if (o.verify && !o.dataDir.empty()) outcome.faults.push_back("a data folder for --verify");
    if (o.level != 1 && (!o.autoplay || o.mode != app::AutoplayMode::Candy))
        outcome.faults.push_back("a level outside a candy autoplay");
    if (o.challenge != 30 && (!o.autoplay || o.mode != app::AutoplayMode::Time))
        outcome.faults.push_back("a challenge outside a time autoplay");
    if (o.rounds != 1 && !o.autoplay) outcome.faults.push_back("rounds without autoplay");
    if (o.quitAfter > 0 && (o.headless || o.autoplay))
        outcome.faults.push_back("quit-after outside play in a window");
    if (o.fullscreen && o.headless) outcome.faults.push_back("a fullscreen choice with --headless");
}

// A refusal says who refused and points at a flag or at one of the words it was given.
inline void checkExit(const app::CommandLineExit& exit, const std::vector<std::string>& words,
                      FuzzOutcome& outcome) {
    if (exit.code == 0) {
        if (exit.text.empty()) outcome.faults.push_back("help or version with no text");
        return;
    }
    const bool names = exit.text.find("--") != std::string::npos ||
                       std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                           return !w.empty() && exit.text.find(w) != std::string::npos;
                       });
    if (exit.code != 2 || !exit.text.starts_with("quiverpop: ") || !exit.text.ends_with("\n") ||
        !names)
        outcome.faults.push_back("a refusal that names nothing: code " + std::to_string(exit.code) +
                                 ", \"" + exit.text + "\"");
}

}  // namespace command_line_detail

// Parses the input as the words after the program's name and holds the answer to its promises:
// options within their ranges, or an exit whose text says what was refused.
inline FuzzOutcome fuzzCommandLine(std::string_view text) {
    FuzzOutcome outcome;
    const std::vector<std::string> words = command_line_detail::wordsOf(text);
    std::vector<const char*> argv{"quiverpop"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    const auto result = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
    outcome.accepted = std::holds_alternative<app::Options>(result);
    if (outcome.accepted)
        command_line_detail::checkOptions(std::get<app::Options>(result), outcome);
    else
        command_line_detail::checkExit(std::get<app::CommandLineExit>(result), words, outcome);
    return outcome;
}

}  // namespace qp::fuzz
