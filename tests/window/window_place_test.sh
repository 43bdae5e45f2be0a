#!/usr/bin/env bash
# The game's window on a real X server (Xvfb), without a window manager and with one (openbox):
# F11 and Alt+Enter take it to fullscreen and back, it carries the game's icon, and its size
# and place come back at the next start, also after leaving in fullscreen.
#   window_place_test.sh GAME   (needs xvfb-run, xdotool, xwininfo, xprop, openbox)
set -euo pipefail

game="$1"
screen=1280x800

if [[ "${QP_IN_XVFB:-}" != 1 ]]; then
  for tool in xvfb-run xdotool xwininfo xprop openbox; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
  done
  # The game is to open a real window on the X server, not the dummy one tests use elsewhere.
  unset SDL_VIDEODRIVER
  for manager in none openbox; do
    QP_IN_XVFB=1 xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$game" "$manager"
  done
  exit 0
fi

manager="$2"
work="$(mktemp -d /tmp/quiverpop-window-test.XXXXXX)"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "window test ($manager): $*" >&2
  [[ -f "$work/game.err" ]] && tail -20 "$work/game.err" >&2
  exit 1
}

if [[ "$manager" == openbox ]]; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK)" == *"window id"* ]] && break
    sleep 0.1
  done
fi

# "X,Y WIDTHxHEIGHT" of the inside of the window, on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}'
}

# Waits up to 10 s for the window to be as expected (a pattern over geometry's output).
wait_for() {
  local window="$1" expected="$2" what="$3" now=""
  for _ in $(seq 100); do
    now="$(geometry "$window")"
    # shellcheck disable=SC2053
    [[ "$now" == $expected ]] && return 0
    sleep 0.1
  done
  fail "$what: the window is at $now, not $expected"
}

start_game() {
  SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" -v 2>>"$work/game.err" &
  game_pid=$!
  pids+=("$game_pid")
  window="$(timeout 20 xdotool search --sync --onlyvisible --class io.github.quiverpop.Quiverpop | head -1)"
  [[ -n "$window" ]] || fail "no window appeared"
}

leave_game() {
  kill -TERM "$game_pid"
  local code=0
  wait "$game_pid" || code=$?
  [[ $code == 0 ]] || fail "the game left with $code when asked to quit"
}

press() {
  xdotool key --window "$window" "$1"
}

full="0,0 $screen"

start_game
wait_for "$window" "* 1024x600" "the first start"
first="$(geometry "$window")"
[[ "$(xprop -id "$window" _NET_WM_ICON)" == *"Icon (64 x 64)"* ]] || fail "the window has no icon"
for key in F11 alt+Return; do
  press "$key"
  wait_for "$window" "$full" "$key on"
  press "$key"
  wait_for "$window" "$first" "$key off"
done

xdotool windowmove "$window" 200 150 windowsize "$window" 900 560
wait_for "$window" "* 900x560" "resizing"
moved="$(geometry "$window")"
[[ "$moved" != "$first" ]] || fail "the window did not move"
press F11
wait_for "$window" "$full" "F11 before leaving"
leave_game
grep -q '"width": 900' "$work/data/window.json" && grep -q '"height": 560' "$work/data/window.json" \
  || fail "the windowed size was not kept: $(cat "$work/data/window.json")"
grep -q '"fullscreen": true' "$work/data/settings.json" || fail "fullscreen was not kept"

start_game
wait_for "$window" "$full" "a start in fullscreen"
press F11
wait_for "$window" "$moved" "back from the fullscreen it started in"
leave_game

start_game
wait_for "$window" "$moved" "a windowed start"
leave_game
echo "window test ($manager): fullscreen round trips, an icon, size and place kept ($moved)"
