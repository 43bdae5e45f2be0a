#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs, configures and builds into build/. Sourced by
# play.sh (what playing needs, the game alone) and test.sh, bench.sh, sanitize.sh and fuzz.sh
# (everything, with the tests); safe to run again.
set -euo pipefail

QP_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QP_BUILD="${QP_BUILD:-$QP_ROOT/build}"

# What building and playing the game takes.
QP_PLAY_PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libx11-dev
  libbox2d-dev libsqlite3-dev libspdlog-dev libcli11-dev nlohmann-json3-dev
  libfontconfig-dev zlib1g-dev fonts-quicksand fonts-dejavu-core
)
# What the tests, benchmarks and tools take besides: the test libraries, the desktop-file and
# manual checks, an X server with a window manager and the X tools that drive the window, the
# store's command-line client, and sox for the sound script.
QP_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream man-db
  xvfb xauth openbox xdotool x11-utils sqlite3 sox libsox-fmt-all
)
QP_PACKAGES=("${QP_PLAY_PACKAGES[@]}" "${QP_TEST_PACKAGES[@]}")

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
    echo "  sudo apt-get update && sudo apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}

# Compile jobs for this machine: its cores, as far as its memory goes.
qp_jobs() {
  bash "$QP_ROOT/scripts/build_jobs.sh"
}

qp_configure() {
  cmake -S "$QP_ROOT" -B "$QP_BUILD" -DCMAKE_BUILD_TYPE="${QP_BUILD_TYPE:-RelWithDebInfo}" "$@"
}

# Builds the targets named (all when none).
qp_compile() {
  local targets=()
  (($# > 0)) && targets=(--target "$@")
  cmake --build "$QP_BUILD" -j"$(qp_jobs)" "${targets[@]}"
}

# Configures with the arguments given, then builds everything.
qp_build() {
  qp_configure "$@"
  qp_compile
}
