#!/usr/bin/env bash
# Installs the game as a packager would, three ways: under a plain prefix, under /usr through a
# DESTDIR, and in the games layout (bin dir games, data dir share/games) through a DESTDIR. For
# each it checks where every file landed, validates the desktop entry, the metainfo and the
# manual page, and plays a round from the installed binary with the source and build trees
# out of reach.
#   install_test.sh SOURCE_DIR BUILD_DIR VERSION CXX_COMPILER
# The validators come from QP_DESKTOP_FILE_VALIDATE, QP_APPSTREAMCLI and QP_MAN (skipped when
# empty, with a note).
set -euo pipefail

src="$1" build="$2" version="$3" cxx="$4"
id=io.github.quiverpop.Quiverpop
# Outside both trees, so that hiding them leaves the installs in reach.
work="$(mktemp -d /tmp/quiverpop-install-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

# The games layout needs a build of its own: where the data is, is built into the binary.
# It is kept in the build tree, so that a second run only rebuilds what changed; without debug
# information, which the layout does not need (a twentieth of the disk, and a faster build).
build_games_layout() {
  local dir="$build/packaging/games-layout-build" jobs
  jobs="$(bash "$src/scripts/build_jobs.sh")"
  # The test runs beside the others; it takes a few cores, not the machine.
  ((jobs > 4)) && jobs=4
  cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" \
    -DQP_BUILD_TESTS=OFF -DQP_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games >"$work/games-configure.log" \
    || { cat "$work/games-configure.log" >&2; fail "the games layout does not configure"; }
  cmake --build "$dir" -j"$jobs" >"$work/games-build.log" 2>&1 \
    || { tail -50 "$work/games-build.log" >&2; fail "the games layout does not build"; }
  echo "$dir"
}

install_into() {
  local from="$1" destdir="$2" prefix="$3"
  DESTDIR="$destdir" cmake --install "$from" --prefix "$prefix" >"$work/install.log" \
    || { cat "$work/install.log" >&2; fail "cmake --install of $from failed"; }
}

# Every file the install should hold, given the root it went to and its bin and data dirs.
expected_files() {
  local root="$1" bindir="$2" datadir="$3" size
  echo "$root/$bindir/quiverpop"
  (cd "$src/assets" && find . -type f ! -name README.md) | sed "s|^\./|$root/$datadir/quiverpop/|"
  echo "$root/share/applications/$id.desktop"
  echo "$root/share/metainfo/$id.metainfo.xml"
  echo "$root/share/icons/hicolor/scalable/apps/$id.svg"
  for size in 16 32 48 64 128 256; do
    echo "$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  done
  echo "$root/share/man/man6/quiverpop.6"
}

# A PNG's width and height, from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}

check_files() {
  local root="$1" bindir="$2" datadir="$3" top="$4" size
  diff <(expected_files "$root" "$bindir" "$datadir" | sort) <(find "$top" -type f | sort) \
    >"$work/files.diff" || { cat "$work/files.diff" >&2; fail "$root: files are not where they belong (< expected, > found)"; }
  [[ -x "$root/$bindir/quiverpop" ]] || fail "$root/$bindir/quiverpop is not executable"
  for size in 16 32 48 64 128 256; do
    local icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [[ "$(png_size "$icon")" == "${size}x${size}" ]] || fail "$icon is $(png_size "$icon")"
  done
}

check_desktop_files() {
  local root="$1"
  if [[ -n "${QP_DESKTOP_FILE_VALIDATE:-}" ]]; then
    "$QP_DESKTOP_FILE_VALIDATE" "$root/share/applications/$id.desktop" \
      || fail "$root: the desktop entry does not validate"
  else
    echo "note: desktop-file-validate is not installed; the desktop entry is not validated" >&2
  fi
  if [[ -n "${QP_APPSTREAMCLI:-}" ]]; then
    "$QP_APPSTREAMCLI" validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$work/as.log" \
      || { cat "$work/as.log" >&2; fail "$root: the metainfo does not validate"; }
    # The metainfo, its desktop entry and the icons have to agree once installed.
    "$QP_APPSTREAMCLI" validate-tree --no-net "$root" >"$work/as.log" \
      || { cat "$work/as.log" >&2; fail "$root: the installed tree does not validate"; }
  else
    echo "note: appstreamcli is not installed; the metainfo is not validated" >&2
  fi
}

# The manual renders without a warning and tells of every option --help shows.
check_man_page() {
  local root="$1" bin="$2" page="$1/share/man/man6/quiverpop.6" flag
  if [[ -z "${QP_MAN:-}" ]]; then
    echo "note: man is not installed; the manual page is not rendered" >&2
    return
  fi
  MANWIDTH=80 "$QP_MAN" --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" \
    || fail "$page does not render"
  [[ ! -s "$work/man.err" ]] || { cat "$work/man.err" >&2; fail "$page renders with warnings"; }
  for flag in $("$bin" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$flag" "$work/man.txt" || fail "$page does not mention $flag"
  done
  grep -q "F11" "$work/man.txt" || fail "$page does not tell the keys"
}

# Runs a command where the source and build trees cannot be seen: a fresh, empty folder is
# mounted over each in a mount namespace of its own (as root, or in a user namespace).
out_of_reach() {
  local hide="mount -t tmpfs none \"$src\"" ns
  case "$build/" in "$src/"*) ;; *) hide="$hide && mount -t tmpfs none \"$build\"" ;; esac
  for ns in "-m" "-rm"; do
    if unshare $ns true 2>/dev/null; then
      unshare $ns sh -c "$hide && [ -z \"\$(ls -A \"$src\")\" ] && cd / && exec \"\$@\"" hidden "$@"
      return
    fi
  done
  echo "note: no mount namespace here; the source tree stays in reach" >&2
  "$@"
}

play_installed() {
  local root="$1" bin="$2" datadir="$3" data="$work/data-$RANDOM"
  [[ "$(out_of_reach "$bin" --version)" == "quiverpop $version" ]] || fail "$bin --version"
  out_of_reach env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --autoplay \
    --mode candy --level 1 --rounds 1 --data-dir "$data" -v >"$work/round.out" 2>"$work/round.err" \
    || { cat "$work/round.err" >&2; fail "$bin could not play a round"; }
  grep -q "assets from the installed folder $root/$datadir/quiverpop$" "$work/round.err" \
    || { cat "$work/round.err" >&2; fail "$bin did not play from its installed assets"; }
  [[ "$(wc -l <"$work/round.out")" == 1 ]] && grep -q '"mode":"candy"' "$work/round.out" \
    || fail "$bin: expected one round's JSON line, got: $(cat "$work/round.out")"
  [[ -f "$data/progress.db" ]] || fail "$bin kept no progress in $data"
}

check_layout() {
  local name="$1" root="$2" bindir="$3" datadir="$4" top="$5"
  check_files "$root" "$bindir" "$datadir" "$top"
  check_desktop_files "$root"
  check_man_page "$root" "$root/$bindir/quiverpop"
  play_installed "$root" "$root/$bindir/quiverpop" "$datadir"
  echo "$name layout: every file in place, validated, and a round played from $root/$bindir"
}

install_into "$build" "" "$work/prefix"
check_layout default "$work/prefix" bin share "$work/prefix"

install_into "$build" "$work/destdir" /usr
check_layout DESTDIR "$work/destdir/usr" bin share "$work/destdir"

games_build="$(build_games_layout)"
install_into "$games_build" "$work/games" /usr
check_layout games "$work/games/usr" games share/games "$work/games"
