#!/usr/bin/env bash
# Plays many autoplayed rounds headless across every mode and checks that no frame is slow and
# that no process keeps growing.
#
# Usage: tools/soak.sh PATH/TO/quiverpop [ROUNDS]   (ROUNDS defaults to 10000)
#
# The rounds are shared out over one long-lived process per group below (time challenges of
# 30, 60 and 90 s, candy levels spread from 1 to the 310 s level 30, classic rounds), run in
# parallel, so that each process's memory can be followed from round to round. Candy levels
# past the first are locked in a new data folder, so they are first unlocked the way a player
# does it: each level played in turn until it earns a star.
#
# Each round's JSON line carries its worst frame in CPU time (max_frame_cpu_ms) and in wall
# time (max_frame_ms), and the resident memory at its end (rss_kb). Prints, per process and in
# total: rounds played, the worst frame of each kind, the rounds with a frame over 16.7 ms of CPU, the resident memory after round 100 (or the last round, for a
# shorter process) and at the end, and its growth; then the wall time.
# Exits non-zero when a round fails or goes missing, a frame takes over 16.7 ms of CPU, or a process
# grows by 2 MB or more from round 100 to its end.
#
# QP_SOAK_JOBS sets how many processes run at once (default: the number of cores);
# QP_SOAK_SEED the first seed (default 1); QP_SOAK_KEEP=1 keeps the work folder. The work
# folder, with every process's progress store, goes under TMPDIR (default /tmp); every store
# write waits for the disk, so TMPDIR=/dev/shm tells frames slowed by the disk from the rest.
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: $0 PATH/TO/quiverpop [ROUNDS]" >&2
  exit 2
fi
game="$(realpath "$1")"
total="${2:-10000}"
jobs="${QP_SOAK_JOBS:-$(nproc)}"
seed="${QP_SOAK_SEED:-1}"
frame_budget_ms=16.7
growth_limit_kb=2048

# name, command-line arguments, share of the rounds (out of 100).
groups=(
  "time30|--mode time --challenge 30|15"
  "time60|--mode time --challenge 60|10"
  "time90|--mode time --challenge 90|10"
  "classic|--mode classic|10"
)
for level in 1 4 7 10 13 16 19 22 25 28 30; do
  groups+=("candy$level|--mode candy --level $level|5")
done

work="$(mktemp -d "${TMPDIR:-/tmp}/qp-soak.XXXXXX")"
[[ "${QP_SOAK_KEEP:-0}" == 1 ]] || trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QP_MEASURE_FRAME_CPU=1
started=$(date +%s%N)

source "$(dirname "${BASH_SOURCE[0]}")/round_groups.sh"

# Plays one group's rounds in its own data folder; its lines go to NAME.out.
play_group() {
  local name="$1" args="$2" rounds="$3" group_seed="$4" data="$work/data-$1" rc=0
  if [[ "$name" == candy* ]]; then cp -r "$work/candy-unlocked" "$data"; else mkdir -p "$data"; fi
  # shellcheck disable=SC2086
  "$game" --headless --autoplay $args --rounds "$rounds" --seed "$group_seed" \
    --data-dir "$data" >"$work/$name.out" 2>"$work/$name.err" || rc=$?
  echo "$rc" >"$work/$name.rc"
}

unlock_candy_levels 30

play_groups

failed=0
printf '%-8s %7s %9s %9s %7s %12s %10s %9s\n' group rounds cpu_ms wall_ms over kb@100 kb_end growth
while read -r name rounds; do
  out="$work/$name.out"
  read -r played worst wall over early late < <(awk -v budget="$frame_budget_ms" '
    function num(key,   m) { return match($0, "\"" key "\":[-0-9.e]+") ? \
      substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0 : -1 }
    /^\{/ { n++; f = num("max_frame_cpu_ms"); w = num("max_frame_ms"); kb = num("rss_kb")
            if (f > worst) worst = f; if (w > wall) wall = w; if (f > budget) over++
            if (n <= 100) early = kb; late = kb }
    END { printf "%d %.3f %.3f %d %d %d\n", n, worst, wall, over, early, late }' "$out")
  growth=$((late - early))
  status=""
  if [[ "$(cat "$work/$name.rc")" != 0 || $played != "$rounds" ]]; then
    status+=" FAILED (exit $(cat "$work/$name.rc"), $played of $rounds rounds: $(tail -n 1 "$work/$name.err"))"
  fi
  ((over == 0)) || status+=" SLOW FRAMES"
  ((early > 0 && late > 0)) || status+=" NO MEMORY FIGURES"
  ((growth < growth_limit_kb)) || status+=" GROWS"
  [[ -z "$status" ]] || failed=1
  printf '%-8s %7d %9.3f %9.3f %7d %12d %10d %9d%s\n' "$name" "$played" "$worst" "$wall" "$over" "$early" \
    "$late" "$growth" "$status"
  echo "$name $played $worst $over" >>"$work/summary"
done <"$work/plan"

awk '{ mode = $1; sub(/[0-9]+$/, "", mode); rounds[mode] += $2; all += $2
       if ($3 > worst) worst = $3; over += $4 }
     END { for (m in rounds) printf "%s: %d rounds\n", m, rounds[m]
           printf "all: %d rounds, worst frame %.3f ms of CPU, %d rounds with a frame over 16.7 ms\n",
             all, worst, over }' "$work/summary"
awk -v from="$started" -v to="$(date +%s%N)" 'BEGIN { printf "wall time: %.1f s\n", (to - from) / 1e9 }'
exit "$failed"
