#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qp::bench {

// Statistics over repetitions: with one iteration a repetition, these are per-run figures.
inline double p99(const std::vector<double>& samples) {
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const auto rank =
        static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

inline double worst(const std::vector<double>& samples) {
    return *std::max_element(samples.begin(), samples.end());
}

// One run a repetition, reported only as statistics over the repetitions (p99 and max among
// them): for figures whose tail matters, not just their mean.
inline void perRunStatistics(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", p99)
        ->ComputeStatistics("max", worst);
}

}  // namespace qp::bench
