#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <unistd.h>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "fuzz_outcome.hpp"

namespace qp::fuzz {

namespace script_detail {

using Kind = app::ScriptAction::Kind;

// The lines as a line-by-line reader sees them: a last line needs no line break.
inline std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// Whether a line asks for an action: one with something besides spaces, tabs and carriage
// returns that does not start with '#'.
inline bool isActionLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first != std::string_view::npos && line[first] != '#';
}

inline bool isStore(Kind kind) {
    return kind == Kind::StoreInt || kind == Kind::StoreFloat || kind == Kind::StoreString;
}

inline bool fitsInt(std::string_view value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    return error == std::errc{} && end == value.data() + value.size();
}

inline std::string actionFault(const app::ScriptAction& a) {
    switch (a.kind) {
        case Kind::Wait:
            return std::isfinite(a.seconds) && a.seconds >= 0 ? "" : "a wait of no valid length";
        case Kind::Press:
        case Kind::Screenshot:
        case Kind::Dump:
            return a.text.empty() ? "an action without its name" : "";
        case Kind::StoreInt:
        case Kind::StoreFloat:
        case Kind::StoreString: {
            const bool keyOk = !a.text.empty() && a.text.find_first_of(" \t") == std::string::npos;
            if (!keyOk) return "a store line with a key that is empty or holds a space";
            return a.kind == Kind::StoreInt && !fitsInt(a.value) ? "a store-int of no int" : "";
        }
        default:
            return "";
    }
}

inline void checkScript(const app::Script& script, const std::vector<std::string_view>& lines,
                        FuzzOutcome& outcome) {
    const auto actionLines =
        static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), isActionLine));
    if (script.actions.size() != actionLines)
        outcome.faults.push_back("the actions are not one per action line");
    int previous = 0;
    for (std::size_t i = 0; i < script.actions.size(); ++i) {
        const app::ScriptAction& a = script.actions[i];
        if (a.line <= previous || a.line > static_cast<int>(lines.size()) ||
            !isActionLine(lines[static_cast<std::size_t>(a.line - 1)]))
            outcome.faults.push_back("action " + std::to_string(i) + " names a wrong line");
        previous = a.line;
        if (const std::string fault = actionFault(a); !fault.empty())
            outcome.faults.push_back("line " + std::to_string(a.line) + ": " + fault);
        // The prepared ones lead, and the first action after them is no store line.
        const bool prepared = i < script.preparedCount;
        if (prepared ? !isStore(a.kind) : i == script.preparedCount && isStore(a.kind))
            outcome.faults.push_back("the prepared store lines are not the leading ones");
    }
    if (script.preparedCount > script.actions.size())
        outcome.faults.push_back("more prepared store lines than actions");
}

inline void checkError(const app::ScriptError& error, const std::vector<std::string_view>& lines,
                       FuzzOutcome& outcome) {
    const bool onActionLine = error.line >= 1 && error.line <= static_cast<int>(lines.size()) &&
                              isActionLine(lines[static_cast<std::size_t>(error.line - 1)]);
    if (!onActionLine || error.message.empty())
        outcome.faults.push_back("an error that names no action line: line " +
                                 std::to_string(error.line) + ", \"" + error.message + "\"");
}

}  // namespace script_detail

// Reads one script and holds the answer to the text: a script with one action per action line,
// in order, or an error naming the action line it stopped at.
inline FuzzOutcome fuzzScript(std::string_view text) {
    FuzzOutcome outcome;
    const auto lines = script_detail::linesOf(text);
    const auto result = app::parseScript(text);
    outcome.accepted = std::holds_alternative<app::Script>(result);
    if (outcome.accepted)
        script_detail::checkScript(std::get<app::Script>(result), lines, outcome);
    else
        script_detail::checkError(std::get<app::ScriptError>(result), lines, outcome);
    return outcome;
}

namespace script_detail {

// A script the fuzzer plays is kept short, so that a run stays a few milliseconds.
constexpr double kPlayedSecondsCap = 3;
constexpr std::size_t kPlayedActionsCap = 64;

inline bool shortEnoughToPlay(const app::Script& script) {
    double seconds = 0;
    for (const app::ScriptAction& a : script.actions)
        seconds += a.kind == Kind::Wait ? a.seconds : 0;
    return seconds <= kPlayedSecondsCap && script.actions.size() <= kPlayedActionsCap;
}

}  // namespace script_detail

// Reads one script as fuzzScript() does and, when it is taken and short, plays it on a whole
// headless game, as `quiverpop --headless --script` would: a script the reader takes must
// never crash the game or trip a sanitizer, and a run that stops says at which line.
class ScriptFuzzer {
  public:
    explicit ScriptFuzzer(std::filesystem::path assets)
        : assets_(std::move(assets)),
          data_(std::filesystem::temp_directory_path() /
                ("quiverpop-fuzz-scripts-" + std::to_string(::getpid()))) {}
    ~ScriptFuzzer() {
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    ScriptFuzzer(const ScriptFuzzer&) = delete;
    ScriptFuzzer& operator=(const ScriptFuzzer&) = delete;

    FuzzOutcome run(std::string_view text) {
        FuzzOutcome outcome = fuzzScript(text);
        if (!outcome.accepted || !outcome.faults.empty()) return outcome;
        const app::Script script = std::get<app::Script>(app::parseScript(text));
        if (!script_detail::shortEnoughToPlay(script)) return outcome;
        app::GameSession session({.assets = assets_, .dataDir = data_, .seed = 1});
        app::ScriptRunner runner(session, app::ScreenshotWriter{});
        const std::string failure = runner.run(script);
        if (!failure.empty() && failure.rfind("line ", 0) != 0)
            outcome.faults.push_back("a run that stopped without naming its line: " + failure);
        return outcome;
    }

  private:
    std::filesystem::path assets_;
    std::filesystem::path data_;
};

}  // namespace qp::fuzz
