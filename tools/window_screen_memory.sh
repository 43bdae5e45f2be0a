#!/usr/bin/env bash
# Peak resident memory of the game in a window, screen by screen: each run starts the game
# afresh under Xvfb with a fresh data folder, reaches one screen the way a player would (keys,
# and a click where no key leads), stays on it a few seconds and reads the process's VmHWM.
# The renderer is the one the game picks for itself (the software renderer on a machine without
# a GPU).
#
# Usage: tools/window_screen_memory.sh [path to the quiverpop binary] [seconds on each screen]
#
# Needs Xvfb and xdotool (Debian packages xvfb, xdotool). No window manager runs, so the window
# keeps its first place and its 1024 x 600 size, and a click lands on the logical pixel it names.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="${1:-$here/../build/quiverpop}"
stay="${2:-4}"
[[ -x "$game" ]] || { echo "window_screen_memory: no game binary at $game" >&2; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null ||
    { echo "window_screen_memory: $tool is not installed" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [[ -e "/tmp/.X11-unix/X$n" || -e "/tmp/.X$n-lock" ]] && continue
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      if [[ -e "/tmp/.X11-unix/X$n" ]]; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "window_screen_memory: could not start Xvfb (see $work/xvfb.log)" >&2
  return 1
}

# The steps after the main menu has shown, one a word: a key name for xdotool, `click:X,Y` for a
# click at a logical pixel (origin at the top left), `wait:S` for a pause of S seconds.
round="Tab Return wait:0.5 Return wait:0.5 Return wait:3"
screens=(
  "main menu|"
  "exit dialog|Escape"
  "settings|Tab Tab Tab Tab Tab Tab Return"
  "mode selection|Tab Return"
  "candy levels|Tab Return wait:0.5 Return"
  "candy round|$round"
  "pause|$round p"
  "store|$round click:977,550"
  "store, closed to the pause panel|$round click:977,550 wait:1 Escape"
  "classic menu|Tab Tab Return wait:2"
)

play_steps() {  # window, steps
  local window="$1" step
  for step in $2; do
    case "$step" in
      wait:*) sleep "${step#wait:}" ;;
      click:*)
        local at="${step#click:}"
        xdotool mousemove --window "$window" "${at%,*}" "${at#*,}" click 1
        ;;
      *) xdotool key --window "$window" "$step" ;;
    esac
    sleep 0.3
  done
}

start_xvfb
printf "%-34s %s\n" "screen" "peak MB"
for entry in "${screens[@]}"; do
  name="${entry%%|*}"
  SDL_AUDIODRIVER=dummy "$game" --windowed --seed 1 --data-dir "$work/data-$RANDOM" \
    >"$work/out.txt" 2>"$work/err.txt" &
  game_pid=$!
  window="$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -1)" ||
    { echo "window_screen_memory: no window for '$name'" >&2; cat "$work/err.txt" >&2; exit 1; }
  sleep 3  # the splash, then the main menu
  play_steps "$window" "${entry#*|}"
  sleep "$stay"
  kb="$(awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status")"
  kill -TERM "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v n="$name" -v kb="$kb" 'BEGIN { printf "%-34s %.1f\n", n, kb / 1024 }'
done
