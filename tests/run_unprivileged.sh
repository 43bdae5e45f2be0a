#!/usr/bin/env bash
# Runs the tests that need a user whom file permissions stop. Root is not stopped by them, so
# those tests skip themselves for root, and CI runs as root: there they run again here as
# "nobody" (setpriv, util-linux). Fails when any of them still skips, since it then tested
# nothing.
#
# Usage: run_unprivileged.sh PATH/TO/quiverpop_tests GTEST_FILTER
set -euo pipefail
tests="$1"
filter="$2"
runner=()
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null || { echo "$0: needs setpriv (util-linux)" >&2; exit 1; }
  runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
rc=0
out="$("${runner[@]}" env HOME=/tmp "$tests" --gtest_filter="$filter" 2>&1)" || rc=$?
echo "$out"
if [[ $rc != 0 ]]; then exit "$rc"; fi
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "$0: a permission test skipped even as an unprivileged user" >&2
  exit 1
fi
grep -q '^\[  PASSED  \] [1-9]' <<<"$out" || { echo "$0: no test matched $filter" >&2; exit 1; }
