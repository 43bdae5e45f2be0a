#!/usr/bin/env bash
# Renders the screenshots in docs/screenshots with scripted headless runs of the game, then the
# contact sheet of them all, docs/contact_sheet.png.
# Usage: tools/screenshots/take.sh [path to the quiverpop binary]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="${1:-$root/build/quiverpop}"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for name in menus round level30 classic settings; do
  # Scripts write only inside the data folder, so the pictures are fetched from there.
  cat "$here/progress.txt" "$here/$name.txt" > "$work/$name.txt"
  "$game" --headless --seed 3 --data-dir "$work/data-$name" --script "$work/$name.txt"
  cp "$work/data-$name"/shots/*.png "$out/"
done
echo "screenshots written to $out"
"$here/contact_sheet.sh"
