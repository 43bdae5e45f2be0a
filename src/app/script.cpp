/*
 * Turns script text into a list of typed actions in one pass and gives up at the first bad line. A
 * line is trimmed, split into a verb and its arguments, and handed to the branch or helper for
 * that verb, which returns either an action or an error text. parseScript adds the line number to
 * both. Numbers, names and paths are checked here, so a mistake late in a script shows before
 * anything has been played.
 */
#include "app/script.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/sdl/sdl_input_names.hpp"

namespace qp::app {

namespace {

using Kind = ScriptAction::Kind;

// The result is a view into the caller's text and lives no longer than that text does. Stripping
// '\r' lets a file with CRLF line ends read the same: "  wait 2\r" becomes "wait 2". Text of
// nothing but blanks gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps the remainder, trimmed.
std::string_view firstWord(std::string_view line, std::string_view& rest) {
    // The line must have no leading blank: with one, the split would fall at position 0 and the
    // word would be empty.
    const auto space = line.find_first_of(" \t");
    if (space == std::string_view::npos) {
        rest = {};
        return line;
    }
    rest = trim(line.substr(space));
    return line.substr(0, space);
}

// The whole view has to be the number: "1.5x" stops at the x and is refused, and so is an empty
// view. from_chars also accepts "inf" and "nan", which the isfinite test turns away.
std::optional<double> number(std::string_view s) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::pair<float, float>> point(std::string_view args) {
    std::string_view rest;
    const std::string_view xs = firstWord(args, rest);
    std::string_view extra;
    const std::string_view ys = firstWord(rest, extra);
    // A missing Y leaves `ys` empty, which number() refuses. For "10 20 30" the "30" ends up in
    // `extra`, so a third word is an error too.
    const auto x = number(xs), y = number(ys);
    if (!x || !y || !extra.empty()) return std::nullopt;
    // A pixel beyond what a float holds would turn into infinity on the way to the pointer.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (std::abs(*x) > kFloatMax || std::abs(*y) > kFloatMax) return std::nullopt;
    return std::pair{static_cast<float>(*x), static_cast<float>(*y)};
}

// A script names its screenshots and dumps relative to the data folder and cannot reach out
// of it: a script passed around with the game must not be able to overwrite a player's files.
std::string outsideDataFolder(std::string_view name) {
    std::string quoted(1, '"');
    quoted.append(name).push_back('"');
    // Comparing whole path parts lets a name such as "a..b" pass, while "a/../b" is refused even
    // though it would end up inside the folder. An empty return means the name is allowed.
    const std::filesystem::path file(name);
    if (file.has_root_path()) return quoted + " is not in the data folder: name it relative to it";
    for (const std::filesystem::path& part : file) {
        if (part == "..") return quoted + " leaves the data folder: \"..\" is not allowed";
    }
    return {};
}

// Holds one or the other: `error` is read only when `action` is empty.
struct LineResult {
    std::optional<ScriptAction> action;
    std::string error;
};

// The key ends at the first blank and the value is all that follows, so "store-string title two
// words" keeps "two words" under "title". For a string an absent value counts as the empty string;
// the two number kinds refuse it.
LineResult storeLine(Kind kind, std::string_view args) {
    std::string_view value;
    const std::string_view key = firstWord(args, value);
    if (key.empty()) return {{}, "a store line needs a key and a value"};
    ScriptAction a;
    if (kind == Kind::StoreInt) {
        // Parsing straight into the 32-bit field makes from_chars do the range check: 2147483647
        // is taken, 2147483648 is an error. Comparing `end` refuses leftovers, as in "12.5".
        const auto [end, ec] =
            std::from_chars(value.data(), value.data() + value.size(), a.intValue);
        if (value.empty() || ec != std::errc{} || end != value.data() + value.size())
            return {{}, "store-int needs a whole number that fits 32 bits"};
    }
    if (kind == Kind::StoreFloat) {
        // The store keeps 32-bit floats: a number beyond them would be saved as infinity.
        const auto v = number(value);
        if (!v) return {{}, "store-float needs a number"};
        if (std::abs(*v) > std::numeric_limits<float>::max())
            return {{}, "store-float needs a number a 32-bit float holds (at most 3.4e38)"};
        a.floatValue = static_cast<float>(*v);
    }
    a.kind = kind;
    a.text = std::string(key);
    a.value = std::string(value);
    return {a, {}};
}

// Serves three verbs, which is why the kind and the word for the error message are both passed in.
// The whole remainder is looked up as the name, so an SDL key name with a blank in it stays in one
// piece. Both `backKey` and `key` are copied; the runner looks at `backKey` first.
LineResult keyLine(Kind kind, std::string_view verb, std::string_view args) {
    const std::optional<GameKey> key = keyNamed(args);
    if (args.empty() || !key)
        return {{},
                std::string(verb) +
                    " needs a key by its SDL name (escape, space, left, "
                    "return, tab, back): \"" +
                    std::string(args) + "\" is none"};
    ScriptAction a;
    a.kind = kind;
    a.backKey = key->back;
    a.key = key->key;
    a.text = std::string(args);
    return {a, {}};
}

LineResult padLine(std::string_view args) {
    const std::optional<PadButton> button = padButtonNamed(args);
    if (args.empty() || !button)
        return {{},
                "pad needs a controller button by its SDL name (a, b, start, dpup): \"" +
                    std::string(args) + "\" is none"};
    // The name is kept in `text` as well, though the button itself is already resolved.
    ScriptAction a;
    a.kind = Kind::Pad;
    a.button = *button;
    a.text = std::string(args);
    return {a, {}};
}

LineResult padAxisLine(std::string_view args) {
    std::string_view rest;
    const std::string_view name = firstWord(args, rest);
    const std::optional<PadAxis> axis = padAxisNamed(name);
    if (name.empty() || !axis)
        return {{},
                "pad-axis needs an axis by its SDL name (leftx, lefty, righttrigger): \"" +
                    std::string(name) + "\" is none"};
    // Everything after the axis name must be one number, so "leftx 0.5 1" is refused here. Both
    // ends of the range, -1 and 1, are allowed.
    const auto value = number(rest);
    if (!value || *value < -1 || *value > 1)
        return {{}, "pad-axis " + std::string(name) + " needs a value from -1 to 1"};
    ScriptAction a;
    a.kind = Kind::PadAxis;
    a.axis = *axis;
    // The axis value travels in `y`, where the runner picks it up; `x` stays 0.
    a.y = static_cast<float>(*value);
    a.text = std::string(name);
    return {a, {}};
}

// Expects a trimmed line that is not empty, as parseScript passes it. A new action starts out as
// Kind::Wait, so the wait branch sets only the seconds, while the other branches must set their
// kind.
LineResult parseLine(std::string_view line) {
    std::string_view args;
    const std::string_view verb = firstWord(line, args);
    ScriptAction a;
    if (verb == "wait") {
        const auto s = number(args);
        if (!s || *s < 0) return {{}, "wait needs a number of seconds, 0 or more"};
        a.seconds = *s;
        return {a, {}};
    }
    if (verb == "pointer-down" || verb == "pointer-move") {
        const auto p = point(args);
        if (!p) return {{}, std::string(verb) + " needs two numbers: X Y"};
        a.kind = verb == "pointer-down" ? Kind::PointerDown : Kind::PointerMove;
        a.x = p->first;
        a.y = p->second;
        return {a, {}};
    }
    if (verb == "pointer-up") {
        if (!args.empty()) return {{}, "pointer-up takes nothing"};
        a.kind = Kind::PointerUp;
        return {a, {}};
    }
    if (verb == "focus") {
        if (args != "lost" && args != "gained") return {{}, "focus needs: lost or gained"};
        a.kind = Kind::Focus;
        a.focused = args == "gained";
        return {a, {}};
    }
    if (verb == "key" || verb == "key-down" || verb == "key-up")
        return keyLine(verb == "key"        ? Kind::Key
                       : verb == "key-down" ? Kind::KeyDown
                                            : Kind::KeyUp,
                       verb, args);
    if (verb == "pad") return padLine(args);
    if (verb == "pad-axis") return padAxisLine(args);
    if (verb == "press" || verb == "screenshot" || verb == "dump") {
        if (args.empty()) return {{}, std::string(verb) + " needs a name"};
        a.kind = verb == "press" ? Kind::Press : verb == "dump" ? Kind::Dump : Kind::Screenshot;
        // A press names a control on the screen and not a file, so the path rule is left out for
        // it. The name is the whole remainder and may hold blanks.
        if (a.kind != Kind::Press) {
            if (std::string outside = outsideDataFolder(args); !outside.empty())
                return {{}, std::string(verb) + ": " + outside};
        }
        a.text = std::string(args);
        return {a, {}};
    }
    if (verb == "store-int") return storeLine(Kind::StoreInt, args);
    if (verb == "store-float") return storeLine(Kind::StoreFloat, args);
    if (verb == "store-string") return storeLine(Kind::StoreString, args);
    return {{}, "unknown action \"" + std::string(verb) + "\""};
}

bool isStore(Kind k) {
    return k == Kind::StoreInt || k == Kind::StoreFloat || k == Kind::StoreString;
}

}  // namespace

std::variant<Script, ScriptError> parseScript(std::string_view text) {
    Script script;
    bool preparing = true;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so that an error gives the line as
        // an editor shows it.
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        LineResult r = parseLine(line);
        if (!r.action) return ScriptError{lineNo, r.error};
        r.action->line = lineNo;
        // Once an action that is no store line has been seen, `preparing` stays false. The lines
        // store-int, store-int, wait, store-int give four actions and a preparedCount of 2; the
        // last store line is carried out in its turn.
        if (!isStore(r.action->kind)) preparing = false;
        if (preparing) ++script.preparedCount;
        script.actions.push_back(std::move(*r.action));
    }
    return script;
}

}  // namespace qp::app
