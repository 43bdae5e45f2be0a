#pragma once

#include <string>

namespace qp {

// A float as labels and resource names show it: the shortest decimal form that reads back
// the same, whole numbers without a decimal point ("1", "47.5").
std::string shortestText(float value);

}  // namespace qp
