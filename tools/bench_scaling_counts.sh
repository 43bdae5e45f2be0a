#!/usr/bin/env bash
# What a round frame costs each bubble, counted rather than timed: instructions, first-level
# read misses and last-level read misses of one simulated frame at 1,000, 3,000 and 10,000
# bubbles, split into the game's code and Box2D's, under callgrind's cache model. Counts do not
# move with the load of the machine, so they say whether the work grows with the bubbles (it
# should not) and how much memory a frame reaches for once the bubbles outgrow the last-level
# cache (which the timed tools/bench_scaling.sh can only show through the noise).
#
# Each run dumps the counts of every engine frame (callgrind's --dump-before on Engine::tick)
# and takes the medians over the physics frames among the last sixteen: the bench round by then
# holds all its bubbles, and the frame that took them over lies before those.
#
# Usage: tools/bench_scaling_counts.sh [last-level cache in MB] [path to quiverpop_bench]
#   cache  default 8: the part of this machine's shared 32 MB a busy neighbour leaves
#   bench  default build/bench/quiverpop_bench
# Needs valgrind (Debian package valgrind). The three counts run at once, in under a minute.
set -euo pipefail
cache_mb="${1:-8}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bench="${2:-$here/../build/bench/quiverpop_bench}"
[[ -x "$bench" ]] || { echo "bench_scaling_counts: no benchmark binary at $bench" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "bench_scaling_counts: needs valgrind" >&2; exit 1; }
[[ "$cache_mb" =~ ^[1-9][0-9]*$ ]] || { echo "bench_scaling_counts: the cache size is whole MB" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tick='qp::Engine::tick(double, qp::Engine::Drawing)'
counts=(1000 3000 10000)

count() {  # bubbles: one callgrind run, a dump per engine frame
  local dir="$work/$1"
  mkdir -p "$dir"
  TMPDIR="$dir" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy valgrind --tool=callgrind \
    --cache-sim=yes --D1=32768,8,64 --LL=$((cache_mb * 1024 * 1024)),16,64 \
    --toggle-collect="$tick" --dump-before="$tick" --callgrind-out-file="$dir/frame" \
    "$bench" --benchmark_filter="BM_RoundFrame/$1/" --benchmark_min_time=0.01 >"$dir/log" 2>&1 ||
    { echo "bench_scaling_counts: the run with $1 bubbles failed; see its log:" >&2; cat "$dir/log" >&2; exit 1; }
}

frame_costs() {  # one dump: instructions, L1 and last-level read misses, the game's and Box2D's
  callgrind_annotate --show=Ir,D1mr,DLmr --threshold=100 --auto=no --inclusive=no "$1" |
    awk '/PROGRAM TOTALS/ { next }
      /\(100\.0%\)/ { next }  # the frames around the engine carry the whole frame, not their own
      {
        line = $0; gsub(/\([^)]*\)/, "", line); gsub(",", "", line)
        if (split(line, f) < 4 || f[1] !~ /^[0-9]+$/) next
        side = $0 ~ /libbox2d/ ? 3 : 0
        for (k = 1; k <= 3; ++k) sum[side + k] += (f[k] == "." ? 0 : f[k])
      }
      END { for (k = 1; k <= 6; ++k) printf "%d ", sum[k]; print "" }'
}

for n in "${counts[@]}"; do count "$n" & done
wait

printf 'last-level cache %s MB; per bubble and physics frame, medians\n' "$cache_mb"
printf '%-8s %9s %8s %8s   %9s %8s %8s\n' bubbles "game Ir" "L1 miss" "LL miss" "Box2D Ir" \
  "L1 miss" "LL miss"
for n in "${counts[@]}"; do
  last=$(ls "$work/$n" | sed -n 's/^frame\.\([0-9]*\)$/\1/p' | sort -n | tail -n 1)
  for ((i = last - 14; i <= last; ++i)); do frame_costs "$work/$n/frame.$i"; done >"$work/$n.costs"
  frame_costs "$work/$n/frame" >>"$work/$n.costs"
  # A frame without a physics step costs a fraction of one with it, and one that spawns or
  # clears a band of bubbles a multiple: the medians are of the frames near the typical one.
  awk -v n="$n" 'function median(a, c,   i, j, x) {
      for (i = 2; i <= c; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
      return (c % 2) ? a[(c + 1) / 2] : (a[c / 2] + a[c / 2 + 1]) / 2
    }
    { rows[NR] = $0; total[NR] = $1 + $4 }
    END {
      typical = median(total, NR)
      for (i = 1; i <= NR; ++i) {
        split(rows[i], v)
        if (v[1] + v[4] > typical / 2 && v[1] + v[4] < typical * 2) {
          ++frames; for (k = 1; k <= 6; ++k) col[k, frames] = v[k]
        }
      }
      for (k = 1; k <= 6; ++k) {
        for (i = 1; i <= frames; ++i) s[i] = col[k, i]
        med[k] = median(s, frames)
      }
      printf "%-8d %9.0f %8.1f %8.2f   %9.0f %8.1f %8.2f   (%d frames)\n", n, med[1] / n,
        med[2] / n, med[3] / n, med[4] / n, med[5] / n, med[6] / n, frames
    }' "$work/$n.costs"
done
