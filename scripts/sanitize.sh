#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers into build-asan/ and runs every
# test there. Takes longer than scripts/test.sh; not part of .ci/run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qp_install_packages
QP_BUILD="$QP_ROOT/build-asan" QP_BUILD_TYPE=Debug qp_build -DQP_SANITIZE=ON -DQP_BUILD_BENCH=OFF
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# fontconfig keeps a few hundred bytes for the whole process; that is not ours to free.
export LSAN_OPTIONS="suppressions=$QP_ROOT/scripts/lsan.supp"
cd "$QP_ROOT/build-asan"
ctest --output-on-failure -j"$(nproc)" --timeout 600
