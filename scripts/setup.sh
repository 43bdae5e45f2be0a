#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, then configures and builds into
# build/. Sourced by play.sh and test.sh; safe to run again.
set -euo pipefail

QP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QP_BUILD="${QP_BUILD:-$QP_ROOT/build}"

QP_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libspdlog-dev libcli11-dev nlohmann-json3-dev
  libfontconfig-dev fonts-quicksand fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream
  sox libsox-fmt-all xvfb xauth sqlite3
)

qp_missing_packages() {
  local missing=()
  for p in "${QP_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]:-}"
}

qp_install_packages() {
  local missing
  missing="$(qp_missing_packages)"
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

qp_build() {
  cmake -S "$QP_ROOT" -B "$QP_BUILD" -DCMAKE_BUILD_TYPE="${QP_BUILD_TYPE:-RelWithDebInfo}" "$@"
  cmake --build "$QP_BUILD" -j"$(nproc)"
}
