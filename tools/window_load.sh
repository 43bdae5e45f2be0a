#!/usr/bin/env bash
# What the game costs in a window on this machine, with the renderer it picks for itself: the
# share of one core it uses and its peak resident memory, on the idle main menu and through
# autoplayed rounds of each kind watched in the window (their result panels included).
#
# Usage: tools/window_load.sh [path to the quiverpop binary] [seconds of idle menu, default 20]
#
# Each run has a fresh data folder. The share of a core is the process's user and system time
# over a stretch of wall time read from /proc: for the menu from 5 s after start (start-up and
# the art rasterised ahead of the screens left out) to the end; for a round, from 2 s after
# start (start-up left out the same way; the round begins at once) to its end, result panel
# included, and the whole run beside it. Peak memory is the process's VmHWM. Needs Xvfb (Debian
# package xvfb).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="${1:-$here/../build/quiverpop}"
idle="${2:-20}"
[[ -x "$game" ]] || { echo "window_load: no game binary at $game" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "window_load: xvfb-run is not installed" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ticks="$(getconf CLK_TCK)"

# Clock ticks of CPU the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Fails once the process has exited: a zombie's status has no memory lines.
peak_kb() { awk '/^VmHWM/ { print $2; found = 1 } END { exit !found }' "/proc/$1/status"; }

# Runs the game in the background under Xvfb: sets `pid` to the game's own process.
start_game() {
  local data="$work/data-$RANDOM"
  xvfb-run -a -s "-screen 0 1280x800x24" env SDL_AUDIODRIVER=dummy \
    "$game" --windowed --data-dir "$data" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  local runner=$!
  pid=""
  for _ in $(seq 100); do
    pid="$(pgrep -P "$(pgrep -P "$runner" | head -1)" -x quiverpop 2>/dev/null || true)"
    [[ -z "$pid" ]] && pid="$(pgrep -P "$runner" -x quiverpop 2>/dev/null || true)"
    [[ -n "$pid" ]] && return 0
    sleep 0.05
  done
  echo "window_load: the game did not start" >&2
  return 1
}

share() {  # cpu ticks, seconds
  awk -v t="$1" -v s="$2" -v hz="$ticks" 'BEGIN { printf "%5.1f%%", 100 * t / hz / s }'
}

report() {  # what, cpu ticks, seconds, peak KB
  awk -v what="$1" -v cpu="$(share "$2" "$3")" -v kb="$4" \
    'BEGIN { printf "%-24s %s of a core  peak %.1f MB\n", what, cpu, kb / 1024 }'
}

# The seconds from a time read from EPOCHREALTIME to now.
since() { echo "$1 $EPOCHREALTIME" | awk '{ print $2 - $1 }'; }

startup_seconds=2

start_game
sleep 5
before="$(cpu_ticks "$pid")"
start=$EPOCHREALTIME
sleep "$idle"
after="$(cpu_ticks "$pid")"
seconds="$(since "$start")"
report "idle main menu" "$((after - before))" "$seconds" "$(peak_kb "$pid")"
kill -TERM "$pid"
wait || true

for round in "time 90|--mode time --challenge 90" "candy level 1|--mode candy --level 1" \
  "classic|--mode classic"; do
  name="${round%%|*}"
  # shellcheck disable=SC2086  # the arguments are words on purpose
  start_game --autoplay ${round#*|} --rounds 1
  start=$EPOCHREALTIME
  sleep "$startup_seconds"
  settled=$EPOCHREALTIME
  settled_ticks="$(cpu_ticks "$pid" 2>/dev/null || echo 0)"
  last_ticks=0 last_peak="$(peak_kb "$pid" 2>/dev/null || echo 0)"
  while kill -0 "$pid" 2>/dev/null; do
    last_ticks="$(cpu_ticks "$pid" 2>/dev/null || echo "$last_ticks")"
    last_peak="$(peak_kb "$pid" 2>/dev/null || echo "$last_peak")"
    sleep 0.2
  done
  wait || true
  report "round: $name" "$((last_ticks - settled_ticks))" "$(since "$settled")" "$last_peak"
  printf '%-24s %s of a core, start-up included\n' "" "$(share "$last_ticks" "$(since "$start")")"
done
