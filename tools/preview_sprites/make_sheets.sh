#!/bin/sh
# Builds preview_sprites out of the tree and renders contact sheets of every sprite, grouped,
# at 1x and 2x. Exits non-zero if any sprite fails to load or rasterises to nothing.
#
#   tools/preview_sprites/make_sheets.sh [OUT_DIR]     (default /tmp/art-sheets)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
sprites="$here/../../assets/sprites"
build=${ART_BUILD_DIR:-/tmp/art-build}
out=${1:-/tmp/art-sheets}

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$out"
tool="$build/preview_sprites"
status=0

# sheet NAME CELL COLUMNS FILE...: one sheet at 1x and one at 2x (the 2x cells twice as big).
sheet() {
    name=$1 cell=$2 columns=$3
    shift 3
    "$tool" -o "$out/$name@1x.png" --cell "$cell" --columns "$columns" "$@" || status=1
    "$tool" -o "$out/$name@2x.png" --scale 2 --cell $((cell * 2)) --columns "$columns" "$@" ||
        status=1
}

cd "$sprites"
sheet cargo 140 8 bubble*.svg candy*.svg coin*.svg power_up*.svg slowDown.svg
sheet weapons 280 6 Bow*.svg Arrow*.svg
sheet icons 84 10 icon_*.svg button_round.svg sparkle.svg particle_dot.svg
sheet widgets 220 6 button_pill.svg level_button*.svg target_slot.svg store_*.svg \
    marker_check.svg price_tag.svg indicator_*.svg page_dot*.svg pointer_arrow.svg \
    hint_hand.svg Filling_StarBar*.svg "unfill starts.svg" bar_*.svg reload_bar_fill.svg \
    timer_bar_fill.svg drop_shadow.svg unlock_burst.svg
sheet cards 400 4 mode_*.svg challenge_card.svg panel.svg panel_small.svg target.svg wall.svg \
    ground.svg cloud.svg
sheet backdrops 540 2 sky.svg hills.svg splash_bg.svg menu_bg.svg
# Everything at once, each sprite fitted to a small cell: a quick load check of the folder.
"$tool" -o "$out/all.png" --cell 128 --columns 12 ./*.svg || status=1
exit $status
