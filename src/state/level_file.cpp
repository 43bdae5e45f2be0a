/*
 * Cuts the level text into pieces and reports what is wrong with them. validateLevelFile splits at
 * '|' and passes each piece to checkPiece, which splits at ',' and tests the counts with
 * parseCount and the candy names against the known sprites. Messages go into one shared list in
 * the order found, and a problem does not end the checking, so one run covers all the levels the
 * game uses.
 */
#include "state/level_file.hpp"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/resources.hpp"

namespace qp {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Empty text is refused, which rejects a lone "+" once parseCount has removed the sign. A second
// sign is refused too: "+-5" arrives here as "-5", which from_chars alone would accept.
bool allDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// A field as it stands in the file, with the invisible characters made visible: a stray line
// break at the end of a candy name is the usual fault.
std::string shown(std::string_view field) {
    std::string out = "\"";
    for (char c : field) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// `level` already counts from 1 but `field` is an index from 0: where(3, 0, "count") gives "level
// 3, field 1 (count)".
std::string where(int level, std::size_t field, std::string_view role) {
    return fmt::format("level {}, field {} ({})", level, field + 1, role);
}

void checkPiece(const std::string& piece, int level, const Resources& resources, int targetSlots,
                std::vector<std::string>& problems) {
    const std::vector<std::string> fields = splitKeepingEmpty(piece, ',');
    const std::size_t pairs = fields.size() / 2;
    // The round counts the candies still to collect in one int, so the level's counts together
    // must fit it.
    constexpr std::int64_t kMostCandies = std::numeric_limits<int>::max();
    // 64 bits wide, so that the sum can pass the int limit and be compared with it instead of
    // overflowing.
    std::int64_t total = 0;
    // Walks complete pairs; an odd field at the end is left to the check after the loop.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::optional<int> count = parseCount(fields[i]);
        if (!count) {
            problems.push_back(fmt::format("{}: {} is not a whole number", where(level, i, "count"),
                                           shown(fields[i])));
        } else if (*count < 1) {
            problems.push_back(fmt::format("{}: {} candies to collect; a count must be at least 1",
                                           where(level, i, "count"), *count));
        } else {
            // True just for the count that takes the sum past the limit, so the problem is
            // reported once. With counts of 2000000000, 100000000, 100000000 and 5, the third
            // crosses 2147483647 and the fourth adds no message.
            const bool crosses = total <= kMostCandies && total + *count > kMostCandies;
            total += *count;
            if (crosses)
                problems.push_back(fmt::format(
                    "{}: the counts so far add up to {} candies, more than a round can count ({})",
                    where(level, i, "count"), total, kMostCandies));
        }
        if (!resources.hasSprite(fields[i + 1])) {
            problems.push_back(fmt::format(
                "{}: {} names no sprite", where(level, i + 1, "candy name"), shown(fields[i + 1])));
        }
    }
    // Also catches an empty piece, which splits into one empty field, and a comma at the end:
    // "3,candy (1)," has three fields, the last one empty.
    if (fields.size() % 2 != 0) {
        const std::size_t last = fields.size() - 1;
        problems.push_back(
            fmt::format("{}: {} has no candy name after it (a level is a list of "
                        "count, candy name pairs)",
                        where(level, last, "count"), shown(fields[last])));
    }
    // A negative targetSlots turns this check off. With 4 slots and 5 pairs the first extra count
    // is at index 8, reported as field 9.
    if (targetSlots >= 0 && pairs > static_cast<std::size_t>(targetSlots)) {
        const std::size_t firstExtra = 2 * static_cast<std::size_t>(targetSlots);
        problems.push_back(fmt::format("{}: {} candy kinds, but the target panel has {} slots",
                                       where(level, firstExtra, "count"), pairs, targetSlots));
    }
}

}  // namespace

std::vector<std::string> splitKeepingEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, begin)) {
        pieces.emplace_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    // The rest after the last separator is added even when empty, so the result has at least one
    // piece.
    pieces.emplace_back(text.substr(begin));
    return pieces;
}

// For " -7\n" the white space is trimmed to leave "-7", the sign is taken off, "7" is read as the
// magnitude and the result is -7.
std::optional<int> parseCount(std::string_view field) {
    const std::size_t first = field.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    std::string_view number = field.substr(first, field.find_last_not_of(kWhiteSpace) - first + 1);
    const bool negative = number.front() == '-';
    if (negative || number.front() == '+') number.remove_prefix(1);
    if (!allDigits(number)) return std::nullopt;
    // The magnitude is read in 64 bits because 2147483648, which the lowest int needs before its
    // sign is put back, does not fit an int. Longer numbers that overflow even this make
    // from_chars fail.
    std::int64_t magnitude = 0;
    const auto [stop, error] =
        std::from_chars(number.data(), number.data() + number.size(), magnitude);
    if (error != std::errc()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string> validateLevelFile(std::string_view text, const Resources& resources,
                                           int targetSlots) {
    std::vector<std::string> problems;
    const std::vector<std::string> pieces = splitKeepingEmpty(text, '|');
    const int available = static_cast<int>(pieces.size());
    // A blank piece after a final '|' counts as a level here: 29 levels ending in '|' pass this
    // test, and checkPiece then reports the blank one as level 30.
    if (available < kLevelCount) {
        problems.push_back(
            fmt::format("the level file holds {} levels, but the game has {}: "
                        "level {} is the first one missing (levels are separated "
                        "by '|')",
                        available, kLevelCount, available + 1));
    }
    // Pieces beyond the levels the game has are ignored, including the blank one after a final
    // '|'.
    for (int index = 0; index < std::min(available, kLevelCount); ++index)
        checkPiece(pieces[static_cast<std::size_t>(index)], index + 1, resources, targetSlots,
                   problems);
    return problems;
}

}  // namespace qp
