#!/usr/bin/env bash
# Kills the game at random moments and checks that saved progress survives every kill.
#
# Usage: tools/kill_test.sh PATH/TO/quiverpop [KILLS]   (KILLS defaults to 200)
#
# Each run autoplays 30-second time challenges headless in one data folder kept across runs
# and gets SIGKILL 0.05-1.5 s after starting. The next run therefore opens a store that
# was just killed. After every kill the store is opened with the sqlite3 CLI:
#   - PRAGMA integrity_check must say "ok", and the game must not have moved the store
#     aside as damaged;
#   - every round the run printed as finished (one JSON line on stdout) must be saved: the
#     stored challenge stage is at least the stage of the last printed round, and when they
#     are equal the stored target is the printed one.
# Prints "N kills, N damaged stores, N lost progress" and exits non-zero on any failure.
# QP_KILL_SEED fixes the random delays; QP_KILL_KEEP=1 keeps the work folder.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: $0 PATH/TO/quiverpop [KILLS]" >&2
  exit 2
fi
game="$1"
kills="${2:-200}"
seed="${QP_KILL_SEED:-$RANDOM}"
command -v sqlite3 >/dev/null || { echo "$0: needs the sqlite3 command" >&2; exit 2; }

work="$(mktemp -d /tmp/qp-kill-test.XXXXXX)"
[[ "${QP_KILL_KEEP:-0}" == 1 ]] || trap 'rm -rf "$work"' EXIT
data="$work/data"
store="$data/progress.db"
mkdir -p "$data"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# One delay per line, in seconds, from a seeded generator so a failing run can be repeated.
awk -v n="$kills" -v seed="$seed" \
  'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%.3f\n", 0.05 + rand() * 1.45 }' \
  >"$work/delays"

stored() {
  sqlite3 -readonly "$store" "SELECT value FROM entries WHERE key = '$1'" 2>/dev/null || true
}

# The last complete JSON line's value of a numeric field; a line cut by the kill is ignored.
printed() {
  local out="$1" field="$2" complete
  complete="$(wc -l <"$out")"
  head -n "$complete" "$out" | tail -n 1 | sed -n "s/.*\"$field\":\([-0-9.e]*\).*/\1/p"
}

damaged=0
lost=0
run=0
while read -r delay; do
  run=$((run + 1))
  out="$work/run-$run.out"
  "$game" --headless --autoplay --mode time --challenge 30 --rounds 1000 --data-dir "$data" \
    >"$out" 2>"$work/run-$run.err" &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  verdict="$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1 || true)"
  moved="$(find "$data" -maxdepth 1 -name 'progress.db.damaged-*' | wc -l)"
  if [[ "$verdict" != ok || "$moved" -gt 0 ]]; then
    damaged=$((damaged + 1))
    echo "run $run (killed after ${delay}s): damaged store: '$verdict', $moved moved aside" >&2
    mkdir -p "$work/damaged-$run" && mv "$data"/progress.db.damaged-* "$work/damaged-$run/" 2>/dev/null || true
  fi

  stage="$(printed "$out" stage)"
  [[ -n "$stage" ]] || continue  # killed before the first round ended
  target="$(printed "$out" target)"
  have_stage="$(stored ChanllengeState_Unit_KeyForTime30)"
  have_target="$(stored Target_Unit_KeyForTime30)"
  if ! awk -v p="$stage" -v s="${have_stage:-0}" -v pt="$target" -v st="${have_target:-0}" \
    'BEGIN { exit !(s + 0 > p + 0 || (s + 0 == p + 0 && st + 0 == pt + 0)) }'; then
    lost=$((lost + 1))
    echo "run $run (killed after ${delay}s): printed stage $stage target $target," \
      "stored stage ${have_stage:-none} target ${have_target:-none}" >&2
  fi
done <"$work/delays"

echo "$run kills, $damaged damaged stores, $lost lost progress (seed $seed," \
  "final stage $(stored ChanllengeState_Unit_KeyForTime30))"
[[ $damaged -eq 0 && $lost -eq 0 && $run -eq $kills ]]
