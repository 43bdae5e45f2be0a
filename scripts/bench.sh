#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and its benchmarks, then runs every
# benchmark (three repetitions, medians and the 99th percentile where a benchmark reports it)
# and the start-up timings in a window under Xvfb and headless. docs/performance.md holds the
# figures these print. Extra arguments go to the benchmark binary, e.g.
#   scripts/bench.sh --benchmark_filter=BM_Offscreen
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qp_install_packages
qp_build -DQP_BUILD_TESTS=ON -DQP_BUILD_BENCH=ON
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$QP_BUILD/bench/quiverpop_bench" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true "$@"
unset SDL_VIDEODRIVER
"$QP_ROOT/tools/bench_startup.sh" 30 "$QP_BUILD/quiverpop"
