#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input_devices.hpp"

namespace qp::app {

// One line of a scripted run.
struct ScriptAction {
    enum class Kind {
        Wait,
        Press,
        PointerDown,
        PointerMove,
        PointerUp,
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadAxis,
        Focus,
        Screenshot,
        Dump,
        StoreInt,
        StoreFloat,
        StoreString
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;                     // wait
    float x = 0, y = 0;                     // pointer-down, pointer-move; y is the pad-axis value
    bool backKey = false;                   // key, key-down, key-up: the back key, not `key`
    qp::Key key = qp::Key::Other;           // key, key-down, key-up
    PadButton button = PadButton::A;        // pad
    qp::PadAxis axis = qp::PadAxis::LeftX;  // pad-axis
    std::string text;   // press NAME, screenshot/dump FILE (inside the data folder), store key
    std::string value;  // store value, as written
    std::int32_t intValue = 0;  // store-int, checked when the script is read
    float floatValue = 0;       // store-float, checked when the script is read
    bool focused = true;        // focus gained or lost
};

struct Script {
    std::vector<ScriptAction> actions;
    // The store lines that come before any other action: written before the first frame.
    std::size_t preparedCount = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// The longest script file read: thousands of lines, far more than any run needs.
constexpr std::size_t kMaxScriptBytes = 8 * 1024 * 1024;

// Reads a script, one action per line; blank lines and lines starting with '#' are skipped.
// A screenshot or dump FILE that is absolute or has a ".." part is an error.
std::variant<Script, ScriptError> parseScript(std::string_view text);

}  // namespace qp::app
