#pragma once

#include <string>
#include <vector>

namespace qp::fuzz {

// What one input did to a reader: whether it took the input, and every way its answer broke
// the reader's own promises. A well-formed answer, taken or refused, has no faults.
struct FuzzOutcome {
    bool accepted = false;
    std::vector<std::string> faults;
};

}  // namespace qp::fuzz
