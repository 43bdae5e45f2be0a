#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qp {

// A small helper object that flow, bow and store code each keep for themselves: game objects
// carry their numbers in their names ("store_bowbtn1", "ForTime60", "power_up (3)").
// Formerly `CommonClass`.
class NameNumberReader {
  public:
    // The last run of decimal digits in `objectname` that fits a 32-bit int, without leading
    // zeros. A name with no such run gives back the previous result of this object (none on
    // its first use).
    std::optional<std::string> splitNumber(std::string_view objectname);

    // The last number found.
    std::optional<std::string> lastNumber;
};

}  // namespace qp
