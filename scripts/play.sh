#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine with what playing needs, builds the game alone and starts it
# in a window. Any arguments are passed to the game (try --help).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
QP_PACKAGES=("${QP_PLAY_PACKAGES[@]}")
qp_install_packages
qp_configure -DQP_BUILD_TESTS=OFF -DQP_BUILD_BENCH=OFF
qp_compile quiverpop
exec "$QP_BUILD/quiverpop" "$@"
