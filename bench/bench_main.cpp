#include <benchmark/benchmark.h>

#include "platform/log.hpp"

// Diagnostics would drown the figures: only warnings and errors are shown.
int main(int argc, char** argv) {
    qp::log::configure(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
