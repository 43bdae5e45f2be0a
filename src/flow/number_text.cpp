/*
 * Formats a float through std::to_chars, which writes no terminator, so result.ptr ends the text.
 */
#include "flow/number_text.hpp"

#include <charconv>

namespace qp {

std::string shortestText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace qp
