#!/usr/bin/env bash
# A time round played in the game's window on a real X server (Xvfb), driven as a player drives
# it: the keys to the 30-second challenge, the mouse pressed and dragged to shoot. The round the
# window recorded must then verify headless: the window plays the same fixed ticks as a headless
# run, so the round plays again exactly.
#   window_round_replay_test.sh GAME   (needs xvfb-run and xdotool)
set -euo pipefail

game="$1"

if [[ "${QP_IN_XVFB:-}" != 1 ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
  done
  unset SDL_VIDEODRIVER
  QP_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$game"
fi

work="$(mktemp -d /tmp/quiverpop-replay-test.XXXXXX)"
game_pid=""
trap '[[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "window round replay test: $*" >&2
  [[ -f "$work/game.err" ]] && tail -20 "$work/game.err" >&2
  exit 1
}

SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --windowed --mute -v 2>"$work/game.err" &
game_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --class io.github.quiverpop.Quiverpop | head -1)"
[[ -n "$window" ]] || fail "no window appeared"
# The window as the game opens it, 1024 x 600: its pixels are the logical screen's, y down.
xdotool windowsize --sync "$window" 1024 600
xdotool windowfocus --sync "$window" 2>/dev/null || true

key() {
  xdotool key --window "$window" "$1"
  sleep 0.4
}

# The shot as a player makes it: press, pull back in small steps, let go.
shoot() {
  local x="$1" y="$2" dx="$3" dy="$4"
  xdotool mousemove --window "$window" "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6; do
    sleep 0.05
    xdotool mousemove --window "$window" $((x - dx * step / 6)) $((y + dy * step / 6))
  done
  sleep 0.1
  xdotool mouseup 1
}

sleep 3  # the splash gives way to the main menu
key Tab      # the first key shows the focus, on "play"
key Return   # the modes
key Tab      # from the candy levels to the challenges
key Return
key Return   # the 30-second challenge, the first
sleep 2.5
shoot 150 330 60 40
sleep 2
shoot 160 300 70 20
sleep 2
shoot 140 360 50 60

replay="$work/data/replays/last.qpr"
for _ in $(seq 450); do
  [[ -f "$replay" ]] && break
  sleep 0.1
done
[[ -f "$replay" ]] || fail "the round was not recorded in $replay"
sleep 0.5
kill -TERM "$game_pid"
wait "$game_pid" || fail "the game left with $? when asked to quit"
game_pid=""

code=0
out="$("$game" --headless --replay "$replay" --verify 2>"$work/verify.err")" || code=$?
[[ $code == 0 ]] || { cat "$work/verify.err" >&2; fail "the windowed round did not verify (exit $code): $out"; }
echo "the windowed round verified: $out"
