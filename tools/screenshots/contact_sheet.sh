#!/usr/bin/env bash
# Lays every screenshot in docs/screenshots on one small labelled sheet, in the order the
# screenshot scripts take them (a walk through the game), so the whole game can be seen at once.
# Usage: tools/screenshots/contact_sheet.sh [OUT.png]     (default docs/contact_sheet.png)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
shots="$root/docs/screenshots"
sheet="${1:-$root/docs/contact_sheet.png}"
build="${ART_BUILD_DIR:-/tmp/art-build}"
cmake -S "$root/tools/preview_sprites" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null

pictures=()
for name in menus round level30 classic settings; do
  while read -r file; do
    pictures+=("$shots/$(basename "$file")")
  done < <(sed -n 's/^screenshot //p' "$here/$name.txt")
done
"$build/preview_sprites" -o "$sheet" --bg '#ffffff' --scale 0.2 --cell 216 --cell-height 146 \
  --columns 6 "${pictures[@]}"
