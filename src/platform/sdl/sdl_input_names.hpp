#pragma once

#include <optional>
#include <string_view>

#include "platform/input_devices.hpp"

namespace qp {

// A key as the game sees it: the back key (Escape, Android's back) or one of Input's keys.
struct GameKey {
    bool back = false;
    Key key = Key::Other;
};

// By SDL's names, in any case: "escape", "space", "left", "return", "tab"; "back" is the back
// key too. None for a name SDL does not know.
std::optional<GameKey> keyNamed(std::string_view name);
// SDL's game controller names: "a", "b", "start", "dpup"; "leftx", "lefty", "righttrigger".
std::optional<PadButton> padButtonNamed(std::string_view name);
std::optional<PadAxis> padAxisNamed(std::string_view name);

}  // namespace qp
