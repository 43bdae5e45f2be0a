#pragma once

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz_outcome.hpp"

namespace qp::fuzz {

// libFuzzer stops at an abort and keeps the input; the faults say what broke.
inline void stopOnFaults(const FuzzOutcome& outcome) {
    if (outcome.faults.empty()) return;
    for (const auto& fault : outcome.faults) std::fprintf(stderr, "fault: %s\n", fault.c_str());
    std::abort();
}

// Millions of inputs would otherwise each log their refusal.
inline void silenceLog() {
    spdlog::set_level(spdlog::level::off);
}

}  // namespace qp::fuzz
