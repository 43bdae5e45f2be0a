#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and runs every test headless.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qp_install_packages
qp_build -DQP_BUILD_TESTS=ON -DQP_BUILD_BENCH=ON
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$QP_BUILD"
ctest --output-on-failure -j"$(nproc)" --timeout 300
