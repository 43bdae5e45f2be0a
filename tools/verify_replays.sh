#!/usr/bin/env bash
# Autoplays rounds headless across the three modes with recording on, and plays each recorded
# round again with --headless --replay FILE --verify: every one must come to its recorded result.
#
# Usage: tools/verify_replays.sh PATH/TO/quiverpop [ROUNDS]   (ROUNDS defaults to 1000)
#
# The rounds are shared out over groups (time challenges of 30, 60 and 90 s, the classic round,
# candy levels spread from 1 to 30), each in a data folder of its own that it keeps from batch to
# batch, so that later rounds start from the progress, coins and records the earlier ones left.
# A batch is one autoplay process of up to 10 rounds played one after the other (retry or next
# level, as a player does), the number of recent rounds the replays folder keeps; its replays
# are then verified one by one. Candy levels past the first are unlocked first by playing each
# in turn until it earns a star.
#
# Prints each group's rounds played and verified, then the totals; exits non-zero when a round
# fails to play or a replay does not verify (the failing replays are kept in the work folder).
# QP_VERIFY_JOBS sets how many groups run at once (default 4); QP_VERIFY_SEED the first seed
# (default 1); QP_VERIFY_KEEP=1 keeps the work folder under TMPDIR (default /tmp).
set -euo pipefail

if [[ $# -lt 1 || ! -x "$1" ]]; then
  echo "usage: $0 PATH/TO/quiverpop [ROUNDS]" >&2
  exit 2
fi
game="$(realpath "$1")"
total="${2:-1000}"
jobs="${QP_VERIFY_JOBS:-4}"
seed="${QP_VERIFY_SEED:-1}"
batch=10

# name, command-line arguments, share of the rounds (out of 100).
groups=(
  "time30|--mode time --challenge 30|12"
  "time60|--mode time --challenge 60|10"
  "time90|--mode time --challenge 90|10"
  "classic|--mode classic|28"
)
for level in 1 4 7 10 13 16 19 22 25 30; do
  groups+=("candy$level|--mode candy --level $level|4")
done

work="$(mktemp -d "${TMPDIR:-/tmp}/qp-verify.XXXXXX")"
[[ "${QP_VERIFY_KEEP:-0}" == 1 ]] || trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
started=$(date +%s%N)

source "$(dirname "${BASH_SOURCE[0]}")/round_groups.sh"

# Plays one group's rounds batch by batch and verifies each batch's replays; writes
# "played verified" to NAME.count, and keeps each replay that does not verify.
play_group() {
  local name="$1" args="$2" rounds="$3" group_seed="$4" data="$work/data-$1"
  local played=0 verified=0 left n file after number
  if [[ "$name" == candy* ]]; then cp -r "$work/candy-unlocked" "$data"; else mkdir -p "$data"; fi
  left=$rounds
  while ((left > 0)); do
    n=$((left < batch ? left : batch))
    # shellcheck disable=SC2086
    if ! "$game" --headless --autoplay $args --rounds "$n" --seed "$group_seed" \
      --data-dir "$data" >>"$work/$name.out" 2>>"$work/$name.err"; then
      echo "autoplay failed: $args --rounds $n --seed $group_seed" >>"$work/$name.err"
    fi
    # The batch's own replays are the newest n of the recent ones.
    after=$(ls "$data/replays" | sed -n 's/^recent-\([0-9]*\)\.qpr$/\1/p' | sort -n | tail -n "$n")
    for number in $after; do
      file="$data/replays/recent-$number.qpr"
      played=$((played + 1))
      if "$game" --headless --replay "$file" --verify >>"$work/$name.verified" \
        2>>"$work/$name.err"; then
        verified=$((verified + 1))
      else
        cp "$file" "$work/$name-failed-$number.qpr"
      fi
    done
    left=$((left - n))
    group_seed=$((group_seed + 1000))
  done
  echo "$played $verified" >"$work/$name.count"
}

unlock_candy_levels 30
# The unlocking rounds are not the ones counted.
rm -rf "$work/candy-unlocked/replays"

play_groups

failed=0
all_played=0
all_verified=0
printf '%-8s %7s %7s %9s\n' group rounds played verified
while read -r name rounds; do
  read -r played verified <"$work/$name.count"
  status=""
  if ((played != rounds || verified != played)); then
    status=" FAILED (see $work/$name.err)"
    failed=1
  fi
  printf '%-8s %7d %7d %9d%s\n' "$name" "$rounds" "$played" "$verified" "$status"
  all_played=$((all_played + played))
  all_verified=$((all_verified + verified))
done <"$work/plan"
echo "all: $all_verified of $all_played recorded rounds verified ($total asked for)"
awk -v from="$started" -v to="$(date +%s%N)" 'BEGIN { printf "wall time: %.1f s\n", (to - from) / 1e9 }'
if ((failed)); then
  trap - EXIT
  echo "the work folder is kept: $work" >&2
fi
exit "$failed"
