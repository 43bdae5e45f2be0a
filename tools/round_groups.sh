# Shared by tools/soak.sh and tools/verify_replays.sh (sourced, not run): unlocking the candy
# levels the way a player does, and sharing rounds out over groups run in parallel.
#
# The sourcing script sets: game (the binary), work (its work folder), seed (the first seed),
# jobs (groups at once), total (rounds in all), groups ("name|arguments|share" lines) and
# defines play_group NAME ARGUMENTS ROUNDS SEED.

# The JSON field's value on one line; empty when the field is absent.
field() { sed -n "s/.*\"$2\":\"\{0,1\}\([^,\"}]*\).*/\1/p" <<<"$1"; }

# Plays each candy level below the one given in turn, in $work/candy-unlocked, until it earns a
# star (five tries each).
unlock_candy_levels() {
  local data="$work/candy-unlocked" last="$1" level try line
  mkdir -p "$data"
  for ((level = 1; level < last; level++)); do
    for try in 1 2 3 4 5; do
      line="$("$game" --headless --autoplay --mode candy --level "$level" --rounds 1 \
        --seed "$((seed + try))" --data-dir "$data" 2>>"$work/unlock.err" | tail -n 1 || true)"
      [[ "$(field "$line" stars)" =~ ^[1-9] ]] && break
      if [[ $try == 5 ]]; then
        echo "$0: candy level $level earned no star in 5 tries; see $work/unlock.err" >&2
        return 1
      fi
    done
  done
}

# Shares $total rounds out over the groups by their shares (the last group takes what rounding
# leaves), writes "name rounds" lines to $work/plan and runs play_group for each, $jobs at once.
play_groups() {
  local shares=0 assigned=0 index=0 running=0 g name args share rounds
  for g in "${groups[@]}"; do shares=$((shares + ${g##*|})); done
  for g in "${groups[@]}"; do
    IFS='|' read -r name args share <<<"$g"
    index=$((index + 1))
    if [[ $index == "${#groups[@]}" ]]; then
      rounds=$((total - assigned))
    else
      rounds=$((total * share / shares))
    fi
    assigned=$((assigned + rounds))
    echo "$name $rounds" >>"$work/plan"
    play_group "$name" "$args" "$rounds" "$((seed + index))" &
    running=$((running + 1))
    if ((running >= jobs)); then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait || true
}
