/*
 * Scans a name for runs of digits and stores the last one that fits 32 bits as text, without
 * leading zeros: "item 007" gives "7". lastNumber is not cleared first, so a name with no usable
 * number returns the value already held.
 */
#include "state/name_number_reader.hpp"

#include <charconv>
#include <cstdint>

namespace qp {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int32_t> parseDigits(std::string_view digits) {
    std::int32_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    // An empty run has to fail: in "candy (2)" the closing bracket leads to one, and the stored
    // "2" must stand.
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> NameNumberReader::splitNumber(std::string_view objectname) {
    std::size_t pos = 0;
    while (pos < objectname.size()) {
        while (pos < objectname.size() && !isDigit(objectname[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < objectname.size() && isDigit(objectname[pos])) ++pos;
        if (auto value = parseDigits(objectname.substr(begin, pos - begin)))
            lastNumber = std::to_string(*value);
    }
    return lastNumber;
}

}  // namespace qp
