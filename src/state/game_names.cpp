/*
 * Spells the names that carry a number: candy(3) gives "candy (3)", while challenge(60) appends it
 * bare. Ranges are not checked.
 */
#include "state/game_names.hpp"

namespace qp::names {

namespace {

std::string numbered(const char* stem, int n) {
    return std::string(stem) + " (" + std::to_string(n) + ")";
}

}  // namespace

std::string challenge(int seconds) {
    return "ForTime" + std::to_string(seconds);
}

std::string candy(int n) {
    return numbered("candy", n);
}

std::string powerUpCargo(int n) {
    return numbered("power_up", n);
}

}  // namespace qp::names
