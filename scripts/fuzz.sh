#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs them side by side for
# SECONDS each (default 600) over a copy of their seed corpora, so the committed seeds stay
# small. Prints each target's executions and whether it crashed; exits non-zero when any did.
# The grown corpora, logs and crashing inputs stay in the run folder (fuzz-runs/ by default).
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail

# shellcheck source=scripts/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
QP_PACKAGES+=(clang libclang-rt-14-dev)
qp_install_packages

seconds="${1:-600}"
build="$QP_ROOT/build-fuzz"
run="${QP_FUZZ_RUN:-$QP_ROOT/fuzz-runs/$(date +%Y%m%d-%H%M%S)}"
targets=(level_file script command_line replay)

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S "$QP_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQP_BUILD_TESTS=OFF -DQP_BUILD_BENCH=OFF -DQP_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer"
cmake --build "$build" -j"$(qp_jobs)" --target "${targets[@]/%/_fuzz}"

fuzz_one() {
  local target="$1" dir="$run/$1"
  mkdir -p "$dir/corpus"
  cp "$QP_ROOT/fuzz/corpus/$target/"* "$dir/corpus/"
  # TMPDIR keeps the level fuzzer's scratch folder inside the run.
  (cd "$dir" && TMPDIR="$dir" "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/" corpus >"$dir/log" 2>&1)
}

echo "fuzzing ${targets[*]} for ${seconds}s each in $run"
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done

crashed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}" dir="$run/${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log")"
  per_second="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log")"
  corpus="$(find "$dir/corpus" -type f | wc -l) files"
  corpus+=", $(du -sk --apparent-size "$dir/corpus" | cut -f1) KiB"
  artifacts="$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)"
  verdict="no crash"
  if [ "$status" -ne 0 ] || [ "$artifacts" -ne 0 ]; then
    verdict="CRASHED (exit $status, $artifacts inputs kept in $dir; see $dir/log)"
    crashed=1
  fi
  printf '%-13s %s executions, %s exec/s, corpus %s: %s\n' \
    "$target" "${executions:-?}" "${per_second:-?}" "$corpus" "$verdict"
done
exit "$crashed"
