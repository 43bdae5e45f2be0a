#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the game and starts it in a window.
# Any arguments are passed to the game (try --help).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
qp_install_packages
qp_build
exec "$QP_BUILD/quiverpop" "$@"
