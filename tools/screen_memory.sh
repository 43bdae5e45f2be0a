#!/usr/bin/env bash
# Peak resident memory of a headless run that goes to each screen of the game and draws it
# (a screenshot, so the screen's art is rasterised as the window would), one fresh run and data
# folder a screen. Prints a table of the screens and their peaks in MB.
#
# Usage: tools/screen_memory.sh [path to the quiverpop binary]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
game="${1:-$here/../build/quiverpop}"
[[ -x "$game" ]] || { echo "screen_memory: no game binary at $game" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# name|the script's actions after the splash, one per ';'
screens=(
  "main menu|"
  "exit dialog|key back;wait 0.5"
  "settings|press menusettingsbtn;wait 0.5"
  "mode selection|press play;wait 0.3"
  "candy levels|press play;press Candy_GameMode;wait 0.3"
  "time challenges|press play;press Time_GameMode;wait 0.3"
  "candy round|press play;press Candy_GameMode;press Level1;wait 3"
  "pause|press play;press Candy_GameMode;press Level1;wait 2;press pausebtn;wait 0.3"
  "store|press play;press Candy_GameMode;press Level1;wait 2;press storebtn;wait 0.5"
  "time round|press play;press Time_GameMode;press ForTime30;wait 10"
  "time result|press play;press Time_GameMode;press ForTime30;wait 33"
  "classic menu|press classicbtn;wait 2"
  "classic instructions|press classicbtn;wait 2;press instructionsbtn;wait 0.3"
  "classic high score|press classicbtn;wait 2;press highscorebtn;wait 0.3"
  "classic round|press classicbtn;wait 2;press startbtn;wait 5"
)

printf "%-22s %s\n" "screen" "peak MB"
for entry in "${screens[@]}"; do
  name="${entry%%|*}"
  data="$work/data-$RANDOM"
  mkdir -p "$data"
  { echo "wait 1.5"; tr ';' '\n' <<<"${entry#*|}" | sed '/^$/d'; echo "screenshot shot.png"; } \
    >"$data/script.txt"
  peak="$(/usr/bin/time -f %M "$game" --headless --seed 1 --data-dir "$data" \
    --script "$data/script.txt" 2>&1 >/dev/null | tail -1)"
  [[ -f "$data/shot.png" ]] || { echo "screen_memory: the run to '$name' failed" >&2; exit 1; }
  awk -v n="$name" -v kb="$peak" 'BEGIN { printf "%-22s %.1f\n", n, kb / 1024 }'
done
