#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qp {

class Resources;

// The level file: one text resource, level pieces separated by '|', each piece a list of
// "count,candy name" pairs separated by ','. Nothing is trimmed, so a line break after a '|'
// lands at the start of the next level's first count, where it does no harm; after a candy
// name it would become part of the name.
inline constexpr std::string_view kLevelFileName = "Bubble Data Level";
inline constexpr int kLevelCount = 30;

// Splits at every `separator`, keeping empty pieces: "a|" gives "a" and "".
std::vector<std::string> splitKeepingEmpty(std::string_view text, char separator);

// A count as level set-up reads it: a decimal 32-bit integer with an optional sign and white
// space around it (" 7", "7\n", "+7"); anything else is no count.
std::optional<int> parseCount(std::string_view field);

// Everything that would make level set-up fail or misbehave, first problem first, each message
// naming the level by the number players see (1 to 30) and the field by its position counted
// from 1. Only the levels the game asks for are checked.
std::vector<std::string> validateLevelFile(std::string_view text, const Resources& resources,
                                           int targetSlots);

}  // namespace qp
