#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any are missing.
# Sourced by start.sh and test.sh.
set -euo pipefail

EMISSION_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils libxcb1-dev libxcb-damage0-dev
  libfontconfig-dev fonts-wqy-microhei
)

# Cross-target tests (scripts/cross_test.sh): ARM64 Linux under qemu-user, Windows x86-64
# under wine64; GoogleTest is built from the sources in googletest.
EMISSION_PACKAGES+=(
  g++-aarch64-linux-gnu qemu-user-static
  g++-mingw-w64-x86-64 wine64
  googletest
)

emission_missing_packages() {
  local package
  for package in "${EMISSION_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

emission_install_missing() {
  local missing
  missing=$(emission_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing missing packages: $missing"
  "${sudo[@]}" apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
}

emission_install_missing
EMISSION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
