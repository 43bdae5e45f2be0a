#!/usr/bin/env bash
# Runs the tests that need a user whom file permissions stop. Root is not stopped by them, so
# those tests skip themselves for root, and CI runs as root: there they run again here as
# "nobody" (setpriv, util-linux). Where nobody cannot reach the checkout (a clone under a
# private home folder), they run as root without the two capabilities that let root past
# permission bits, which stops root just as it stops anybody else. Fails when any of them
# still skips, since it then tested nothing.
#
# Usage: run_unprivileged.sh PATH/TO/quiverpop_tests GTEST_FILTER
set -euo pipefail
tests="$1"
filter="$2"
source_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
without_root_bypass=(setpriv --bounding-set=-dac_override,-dac_read_search
  --inh-caps=-dac_override,-dac_read_search)
runner=()
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null || { echo "$0: needs setpriv (util-linux)" >&2; exit 1; }
  if "${as_nobody[@]}" test -x "$tests" -a -r "$source_root/assets/texts" 2>/dev/null; then
    runner=("${as_nobody[@]}")
  else
    echo "$0: nobody cannot reach $tests; running as root without its permission bypass"
    runner=("${without_root_bypass[@]}")
  fi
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
