#!/usr/bin/env bash
# Builds the game twice with the address and undefined-behaviour sanitizers, once with GCC
# into build-asan/ and once with clang into build-asan-clang/ (clang adds float-to-integer
# casts out of range, integer conversions that change a value, shifts and division by zero),
# runs every test in each, then autoplays rounds of every mode under each build with leak
# checking on: candy levels spread from 1 to 30, time challenges of 30, 60 and 90 s, and
# classic rounds. Fails on a failed test, a failed round or any sanitizer report. Takes longer
# than scripts/test.sh; not part of .ci/run.
#
# Usage: scripts/sanitize.sh [--skip-tests] [--only gcc|clang]
#   --skip-tests (or QP_SANITIZE_SKIP_TESTS=1) builds and autoplays only.
#   --only picks one compiler (QP_SANITIZE_ONLY does the same).
#   QP_SANITIZE_ROUNDS sets the rounds per mode (default 200).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

skip_tests="${QP_SANITIZE_SKIP_TESTS:-0}"
only="${QP_SANITIZE_ONLY:-}"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --skip-tests) skip_tests=1 ;;
    --only) only="${2:-}"; shift ;;
    *) echo "usage: $0 [--skip-tests] [--only gcc|clang]" >&2; exit 2 ;;
  esac
  shift
done
rounds_per_mode="${QP_SANITIZE_ROUNDS:-200}"

QP_PACKAGES+=(clang libclang-rt-14-dev)
qp_install_packages
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# fontconfig keeps a few hundred bytes for the whole process; that is not ours to free.
export LSAN_OPTIONS="suppressions=$QP_ROOT/scripts/lsan.supp"
# Where no session bus runs, libdbus starts one by forking from inside SDL's video start while
# the game's other threads run. GCC's address sanitizer is not fork-safe: the child can wait
# forever for an allocator lock a parent thread held, and the window never opens. An address
# that leads nowhere makes libdbus give up at once instead.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/quiverpop-no-bus}"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
report_pattern='ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer'
work_root="$(mktemp -d /tmp/qp-sanitize.XXXXXX)"
trap 'rm -rf "$work_root"' EXIT

# Runs one autoplay; a sanitizer report or a non-zero exit fails it, with its stderr shown.
autoplay() {
  local name="$1" rc=0
  shift
  "$build/quiverpop" --headless --autoplay "$@" >"$work/$name.out" 2>"$work/$name.err" || rc=$?
  if [[ $rc != 0 ]] || grep -Eq "$report_pattern" "$work/$name.err"; then
    echo "autoplay $name ($*) failed with exit $rc:" >&2
    cat "$work/$name.err" >&2
    return 1
  fi
}

# Levels past the first open only once the one before has earned a star, as for a player.
unlock_candy_levels() {
  local data="$1" last="$2" level try
  for ((level = 1; level < last; level++)); do
    for try in 1 2 3 4 5; do
      autoplay "unlock$level-$try" --mode candy --level "$level" --rounds 1 --seed "$try" \
        --data-dir "$data"
      grep -q '"stars":[1-9]' "$work/unlock$level-$try.out" && continue 2
    done
    echo "candy level $level earned no star in 5 tries" >&2
    return 1
  done
}

# Builds with one compiler into its own folder, runs the tests there, then the autoplay.
sanitize_with() {
  local compiler="$1" build="$2" cc="$3" cxx="$4"
  work="$work_root/$compiler"
  mkdir -p "$work"
  # Called under ||, so errexit is off in here: every step says itself whether it failed.
  CC="$cc" CXX="$cxx" QP_BUILD="$build" QP_BUILD_TYPE=Debug qp_build -DQP_SANITIZE=ON \
    -DQP_BUILD_BENCH=OFF || return 1
  if [[ "$skip_tests" != 1 ]]; then
    (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600) || return 1
  fi
  local candy_levels runs run name args rounds data pids pid failed played share i
  candy_levels=(1 8 15 22 30)
  mkdir -p "$work/candy-data"
  unlock_candy_levels "$work/candy-data" 30 || return 1
  runs=("time30|--mode time --challenge 30|$((rounds_per_mode / 3))"
    "time60|--mode time --challenge 60|$((rounds_per_mode / 3))"
    "time90|--mode time --challenge 90|$((rounds_per_mode - 2 * (rounds_per_mode / 3)))"
    "classic|--mode classic|$rounds_per_mode")
  for i in "${!candy_levels[@]}"; do
    share=$((rounds_per_mode / ${#candy_levels[@]}))
    ((i > 0)) || share=$((rounds_per_mode - share * (${#candy_levels[@]} - 1)))
    runs+=("candy${candy_levels[i]}|--mode candy --level ${candy_levels[i]}|$share")
  done

  pids=()
  for run in "${runs[@]}"; do
    IFS='|' read -r name args rounds <<<"$run"
    data="$work/data-$name"
    if [[ "$name" == candy* ]]; then cp -r "$work/candy-data" "$data"; else mkdir -p "$data"; fi
    # shellcheck disable=SC2086
    autoplay "$name" $args --rounds "$rounds" --seed 7 --data-dir "$data" &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

  for run in "${runs[@]}"; do
    IFS='|' read -r name _ rounds <<<"$run"
    played="$(grep -c '^{' "$work/$name.out" || true)"
    echo "$name: $played of $rounds rounds"
    [[ "$played" == "$rounds" ]] || failed=1
  done
  cat "$work"/*.out | sed -n 's/.*"mode":"\([a-z]*\)".*/\1/p' | sort | uniq -c |
    awk '{ printf "%s: %d rounds in all\n", $2, $1 }'
  if [[ $failed != 0 ]]; then
    echo "$compiler sanitizer autoplay failed" >&2
    return 1
  fi
  echo "$compiler sanitizer autoplay: every round played, no sanitizer report"
}

status=0
if [[ -z "$only" || "$only" == gcc ]]; then
  sanitize_with gcc "$QP_ROOT/build-asan" gcc g++ || status=1
fi
if [[ -z "$only" || "$only" == clang ]]; then
  sanitize_with clang "$QP_ROOT/build-asan-clang" clang clang++ || status=1
fi
exit "$status"
