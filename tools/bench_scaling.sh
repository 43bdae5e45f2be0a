#!/usr/bin/env bash
# How the cost of a round frame grows with the number of bubbles, beside the same bubbles in a
# bare Box2D world: each run is one process that measures both (BM_RoundFrame and
# BM_BareWorldStep at 1,000, 3,000 and 10,000 bodies), so that both see the same machine at the
# same moment. Prints the medians over the runs, the µs each added bubble costs from 1,000 to
# 3,000 and from 3,000 to 10,000 with the ratio of the two (1.00 is linear), and what the game
# adds to the bare world per bubble.
#
# Usage: tools/bench_scaling.sh [runs] [path to quiverpop_bench]
#   runs   how many runs (default 10)
#   bench  default build/bench/quiverpop_bench
set -euo pipefail
runs="${1:-10}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bench="${2:-$here/../build/bench/quiverpop_bench}"
[[ -x "$bench" ]] || { echo "bench_scaling: no benchmark binary at $bench" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for ((run = 1; run <= runs; ++run)); do
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bench" \
    --benchmark_filter='BM_(RoundFrame|BareWorldStep)/(1000|3000|10000)/' \
    --benchmark_min_time=1 --benchmark_color=false 2>/dev/null |
    awk '/^BM_/ { split($1, n, "/"); print n[1], n[2], $2 }' >>"$work/times"
done

median() {  # of the times of one benchmark at one count
  awk -v name="$1" -v count="$2" '$1 == name && $2 == count { print $3 }' "$work/times" |
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%s runs, load %s\n' "$runs" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %10s %10s %10s %11s %6s\n' world "1,000 µs" "3,000 µs" "10,000 µs" "µs/added" ratio
for name in BM_RoundFrame BM_BareWorldStep; do
  a="$(median "$name" 1000)" b="$(median "$name" 3000)" c="$(median "$name" 10000)"
  awk -v name="${name#BM_}" -v a="$a" -v b="$b" -v c="$c" 'BEGIN {
    low = (b - a) / 2000; high = (c - b) / 7000
    printf "%-14s %10.0f %10.0f %10.0f %5.2f/%-5.2f %6.2f\n", name, a, b, c, low, high, high / low
  }'
done
printf 'game over bare, µs a bubble:'
for count in 1000 3000 10000; do
  awk -v g="$(median BM_RoundFrame "$count")" -v b="$(median BM_BareWorldStep "$count")" \
    -v n="$count" 'BEGIN { printf " %.3f at %d", (g - b) / n, n }'
done
echo
