#!/usr/bin/env bash
# Kills the game at random moments and checks that saved progress survives every kill.
#
# Usage: tools/kill_test.sh PATH/TO/quiverpop [KILLS]   (KILLS defaults to 200)
#
# The runs take turns through four kinds, all headless in one data folder kept across runs,
# and each gets SIGKILL 0.05-1.5 s after starting, so the next run opens a store that was
# just killed:
#   time      autoplayed 30-second time challenges;
#   candy     autoplayed candy levels, going round every level unlocked so far and the next;
#   classic   autoplayed classic rounds, one process per round;
#   purchase  a script that gives itself coins, opens the store and buys bows and arrows one
#             after another, dumping the state to "bought-K.json" after each purchase.
# After every kill the store is opened with the sqlite3 CLI:
#   - PRAGMA integrity_check must say "ok", and the game must not have moved the store
#     aside as damaged;
#   - what the run showed as done (its last complete JSON line or dump) must be saved:
#       time      the stored challenge stage is at least the printed stage, and when they
#                 are equal the stored target is the printed one;
#       candy     the level's stored stars are at least the printed stars, a level won is
#                 stored as cleared, and the stored coin total is at least the printed
#                 coin_balance;
#       classic   the stored high score is at least the printed high_score;
#       purchase  the item bought before the last complete dump is stored as bought, and
#                 the stored coin total is at most the dumped one.
# A run killed before it showed anything done has nothing to check; each kind's line says how
# many had. Prints "N kills, N damaged stores, N lost progress" in total and per kind, and exits
# non-zero on any failure, a run that stopped on an error of its own included.
# QP_KILL_SEED fixes the random delays and the game's seeds; QP_KILL_KEEP=1 keeps the work
# folder.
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

kinds=(time candy classic purchase)
coin_key=TotalCoinCount_KeyTotalCoinCount_Key
level_key=Mode_LevelPlayed_Unit_Key
items=(store_bowbtn2 store_bowbtn3 store_arrowbtn2 store_arrowbtn3)

# One delay per line, in seconds, from a seeded generator so a failing run can be repeated.
awk -v n="$kills" -v seed="$seed" \
  'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%.3f\n", 0.05 + rand() * 1.45 }' \
  >"$work/delays"

# Buys the items in turn, far more often than a run lives. Each item is marked unbought just
# before it is bought again, so the item bought before a dump stays bought until the dump
# after next.
write_purchase_script() {
  printf '%s\n' "store-float $coin_key 10000000" wait\ 1.6 "press play" \
    "press Candy_GameMode" "press Level1" "wait 1" "press storebtn" "wait 0.6"
  local k item
  for ((k = 0; k < 400; k++)); do
    item="${items[k % ${#items[@]}]}"
    [[ $item == store_bowbtn* ]] && echo "press storemenu1" || echo "press storemenu2"
    printf '%s\n' "wait 0.6" "store-int Purachased_Key$item 0" "press $item" \
      "dump bought-$k.json" "wait 4"
  done
}
write_purchase_script >"$work/purchase.txt"

stored() {
  sqlite3 -readonly "$store" "SELECT value FROM entries WHERE key = '$1'" 2>/dev/null || true
}

# The last complete JSON line's value of a numeric field; a line cut by the kill is ignored.
printed() {
  local out="$1" field="$2" complete
  complete="$(wc -l <"$out")"
  head -n "$complete" "$out" | tail -n 1 | sed -n "s/.*\"$field\":\([-0-9.e]*\).*/\1/p"
}

# Succeeds when the awk condition holds for the named numbers.
holds() {
  local condition="$1"
  shift
  awk "$@" "BEGIN { exit !($condition) }"
}

check_time() {
  local out="$1" stage target have_stage have_target
  stage="$(printed "$out" stage)"
  [[ -n "$stage" ]] || return 1  # killed before the first round ended: nothing to check
  target="$(printed "$out" target)"
  have_stage="$(stored ChanllengeState_Unit_KeyForTime30)"
  have_target="$(stored Target_Unit_KeyForTime30)"
  holds 's > p || (s == p && st == pt)' -v p="$stage" -v s="${have_stage:-0}" \
    -v pt="$target" -v st="${have_target:-0}" && return 0
  echo "printed stage $stage target $target, stored stage ${have_stage:-none}" \
    "target ${have_target:-none}"
}

check_candy() {
  local out="$1" level stars balance index have_stars cleared have_coins
  level="$(printed "$out" level)"
  [[ -n "$level" ]] || return 1
  stars="$(printed "$out" stars)"
  balance="$(printed "$out" coin_balance)"
  index=$((level - 1))
  have_stars="$(stored "${level_key}Star_Unit_KeyCandy_GameMode$index")"
  cleared="$(stored "${level_key}LevelCount_Unit_KeyCandy_GameMode$index")"
  have_coins="$(stored "$coin_key")"
  holds 'hs >= s && (s == 0 || c == 1) && hc >= b' -v s="$stars" -v hs="${have_stars:-0}" \
    -v c="${cleared:-0}" -v b="$balance" -v hc="${have_coins:-0}" && return 0
  echo "level $level printed $stars stars, coin balance $balance; stored" \
    "${have_stars:-no} stars, cleared ${cleared:-no}, coins ${have_coins:-none}"
}

check_classic() {
  local out="$1" best have_best
  best="$(printed "$out" high_score)"
  [[ -n "$best" ]] || return 1
  have_best="$(stored Score)"
  holds 'h >= p' -v p="$best" -v h="${have_best:-0}" && return 0
  echo "printed high score $best, stored ${have_best:-none}"
}

# A dump is complete once its closing brace, alone at the start of a line, is written.
last_complete_dump() {
  local k
  for ((k = 399; k >= 0; k--)); do
    [[ -f "$data/bought-$k.json" && "$(tail -n 1 "$data/bought-$k.json")" == "}" ]] &&
      { echo "$k"; return; }
  done
}

check_purchase() {
  local k item dumped_coins have_item have_coins
  k="$(last_complete_dump)"
  [[ -n "$k" ]] || return 1
  item="${items[k % ${#items[@]}]}"
  dumped_coins="$(sed -n "s/.*\"$coin_key\": \([-0-9.e]*\).*/\1/p" "$data/bought-$k.json")"
  have_item="$(stored "Purachased_Key$item")"
  have_coins="$(stored "$coin_key")"
  holds 'i == 1 && hc <= d' -v i="${have_item:-0}" -v hc="${have_coins:-0}" \
    -v d="$dumped_coins" && return 0
  echo "bought $item with $dumped_coins coins left (dump $k); stored bought" \
    "${have_item:-none}, coins ${have_coins:-none}"
}

# The candy level to play: each one won so far in turn, and the first one not yet won.
candy_level() {
  local turn="$1" won
  won="$(sqlite3 -readonly "$store" \
    "SELECT count(*) FROM entries WHERE key LIKE '${level_key}LevelCount_Unit_KeyCandy_GameMode%' AND value = 1" \
    2>/dev/null || echo 0)"
  local choices=$((won < 30 ? won + 1 : 30))
  echo $((1 + turn % choices))
}

# Each run plays with a seed of its own, so that the runs do not all repeat the same rounds.
start_run() {
  local kind="$1" turn="$2" out="$3" err="$4" game_seed="$5"
  case "$kind" in
    time) "$game" --headless --autoplay --mode time --challenge 30 --rounds 1000 \
      --seed "$game_seed" --data-dir "$data" >"$out" 2>"$err" & ;;
    candy) "$game" --headless --autoplay --mode candy --level "$(candy_level "$turn")" \
      --rounds 1000 --seed "$game_seed" --data-dir "$data" >"$out" 2>"$err" & ;;
    # Classic autoplay prints its rounds only once all are played, so each round is a process
    # of its own; the loop has its own process group, so that one kill ends it all.
    classic) setsid bash -c 'for ((i = 0; i < 1000; i++)); do
        "$0" --headless --autoplay --mode classic --rounds 1 --seed "$(($2 + i))" \
          --data-dir "$1" || exit; done' "$game" "$data" "$game_seed" >"$out" 2>"$err" & ;;
    purchase) "$game" --headless --script "$work/purchase.txt" --data-dir "$data" \
      >"$out" 2>"$err" & ;;
  esac
  pid=$!
}

declare -A kind_kills kind_damaged kind_lost kind_checked
for kind in "${kinds[@]}"; do
  kind_kills[$kind]=0 kind_damaged[$kind]=0 kind_lost[$kind]=0 kind_checked[$kind]=0
done
damaged=0
lost=0
failed=0
run=0
while read -r delay; do
  kind="${kinds[run % ${#kinds[@]}]}"
  run=$((run + 1))
  out="$work/run-$run.out"
  start_run "$kind" "${kind_kills[$kind]}" "$out" "$work/run-$run.err" $(((seed * 1000 + run) % 4294967296))
  sleep "$delay"
  if [[ $kind == classic ]]; then kill -KILL -- "-$pid" 2>/dev/null || true; fi
  kill -KILL "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  # 137 is the kill itself; anything else but 0 means the run stopped on an error of its own.
  if [[ $status -ne 0 && $status -ne 137 ]]; then
    failed=$((failed + 1))
    echo "run $run ($kind): stopped by itself with status $status:" \
      "$(head -n 1 "$work/run-$run.err")" >&2
  fi
  kind_kills[$kind]=$((kind_kills[$kind] + 1))

  verdict="$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1 || true)"
  moved="$(find "$data" -maxdepth 1 -name 'progress.db.damaged-*' | wc -l)"
  if [[ "$verdict" != ok || "$moved" -gt 0 ]]; then
    damaged=$((damaged + 1))
    kind_damaged[$kind]=$((kind_damaged[$kind] + 1))
    echo "run $run ($kind, killed after ${delay}s): damaged store: '$verdict'," \
      "$moved moved aside" >&2
    mkdir -p "$work/damaged-$run" && mv "$data"/progress.db.damaged-* "$work/damaged-$run/" 2>/dev/null || true
  fi

  problem=""
  if problem="$("check_$kind" "$out")"; then kind_checked[$kind]=$((kind_checked[$kind] + 1)); fi
  rm -f "$data"/bought-*.json
  if [[ -n "$problem" ]]; then
    lost=$((lost + 1))
    kind_lost[$kind]=$((kind_lost[$kind] + 1))
    echo "run $run ($kind, killed after ${delay}s): $problem" >&2
  fi
done <"$work/delays"

for kind in "${kinds[@]}"; do
  echo "  $kind: ${kind_kills[$kind]} kills, ${kind_damaged[$kind]} damaged stores," \
    "${kind_lost[$kind]} lost progress (${kind_checked[$kind]} had shown progress to check)"
done
echo "$run kills, $damaged damaged stores, $lost lost progress (seed $seed," \
  "final time stage $(stored ChanllengeState_Unit_KeyForTime30)," \
  "candy levels won $(sqlite3 -readonly "$store" \
    "SELECT count(*) FROM entries WHERE key LIKE '${level_key}LevelCount%' AND value = 1")," \
  "classic high score $(stored Score))"
[[ $failed -eq 0 ]] || echo "$failed runs stopped on an error before they were killed"
[[ $damaged -eq 0 && $lost -eq 0 && $failed -eq 0 && $run -eq $kills ]]
