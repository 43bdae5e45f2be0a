#!/usr/bin/env bash
# Times how long the game takes from process start to its first frame shown, in a window under
# Xvfb and headless, each run with a fresh data folder, and prints the median and the 95th
# percentile in milliseconds. Beside the windowed game it starts a bare SDL program that shows
# one frame the same way (bench/bare_window), run for run in turn, and prints the ratio of the
# two medians: what the game adds to what any SDL window costs on this machine.
#
# Usage: tools/bench_startup.sh [runs] [path to the quiverpop binary] [path to the bare window]
#   runs    how many times each way is started (default 30)
#   binary  default build/quiverpop
#   bare    default bench/quiverpop_bare_window beside the binary
#
# Windowed: QP_EXIT_AFTER_FIRST_FRAME=1 makes the game leave as soon as its first frame has been
# presented, so a run's wall time is start-up plus a short shutdown; the game picks its renderer
# as it would for a player (SDL_RENDER_DRIVER, if set, picks it for both). Headless: a script of
# one frame (`wait 0.016`).
# Needs Xvfb (Debian package xvfb); it is started on a free display and stopped at the end.
set -euo pipefail
runs="${1:-30}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="${2:-$here/../build/quiverpop}"
bare="${3:-$(dirname "$game")/bench/quiverpop_bare_window}"
[[ -x "$game" ]] || { echo "bench_startup: no game binary at $game" >&2; exit 1; }
[[ -x "$bare" ]] || { echo "bench_startup: no bare window program at $bare" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "bench_startup: Xvfb is not installed" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Sets `display` and `xvfb_pid`.
start_xvfb() {
  local n
  for n in $(seq 90 140); do
    display=":$n"
    [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [[ -e "/tmp/.X11-unix/X$n" ]] && return 0
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "bench_startup: could not start Xvfb (see $work/xvfb.log)" >&2
  return 1
}

# Runs the command given once with a fresh data folder in place of DATA and prints its wall
# time in milliseconds.
time_run() {
  local start end data="$work/data-$RANDOM"
  start=$EPOCHREALTIME
  "${@//DATA/$data}" >/dev/null 2>"$work/last.err" ||
    { echo "bench_startup: run failed: $*" >&2; cat "$work/last.err" >&2; return 1; }
  end=$EPOCHREALTIME
  rm -rf "$data"
  echo "$start $end" | awk '{ printf "%.3f\n", ($2 - $1) * 1000 }'
}

time_runs() {
  local i
  for ((i = 0; i < runs; ++i)); do time_run "$@"; done
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Median and 95th percentile (nearest rank) of the numbers on standard input.
summarise() {
  sort -n | awk -v what="$1" '
    { v[NR] = $1 }
    END {
      p50 = v[int((NR + 1) / 2)]; r95 = int(NR * 0.95 + 0.999); if (r95 < 1) r95 = 1
      printf "%-10s runs %d  median %.1f ms  p95 %.1f ms  max %.1f ms\n", what, NR, p50, v[r95], v[NR]
    }'
}

echo "wait 0.016" >"$work/one_frame.txt"
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
  time_runs "$game" --headless --data-dir DATA --script "$work/one_frame.txt" | summarise headless

start_xvfb
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
# In turn, so that both meet the same moments of a busy machine.
for ((i = 0; i < runs; ++i)); do
  QP_EXIT_AFTER_FIRST_FRAME=1 time_run "$game" --windowed --data-dir DATA >>"$work/windowed.txt"
  time_run "$bare" >>"$work/bare.txt"
done
summarise windowed <"$work/windowed.txt"
summarise bare <"$work/bare.txt"
awk -v game="$(median <"$work/windowed.txt")" -v bare="$(median <"$work/bare.txt")" \
  'BEGIN { printf "windowed / bare window: %.2f\n", game / bare }'
