#!/usr/bin/env bash
# The Debian packages of the build, in two lists, and the installation of those that are missing.
# Sourced by start.sh, which installs the program's packages only, and by test.sh, which installs
# both lists.
set -euo pipefail

# What building and running the programs needs: the window, and emission-batch with its option
# parser, JSON writer and manual page; HarfBuzz reads and subsets the test report's faces and zlib
# deflates its PDF streams.
PROGRAM_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libfontconfig-dev libharfbuzz-dev zlib1g-dev
  fonts-wqy-zenhei qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev help2man
)

# What the tests, the sanitizer and fuzzer builds and the benchmarks need besides.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils xclip libxcb1-dev libxcb-damage0-dev
  appstream desktop-file-utils
)

# The locale sources that the test of emission-batch under a comma locale builds from.
TEST_PACKAGES+=(locales)
# strace kills the batch and the export writer between the write and the cut of an in-place rewrite.
TEST_PACKAGES+=(strace)
# pdftotext, pdfinfo and pdftoppm read the test reports back as a user's tools do.
TEST_PACKAGES+=(poppler-utils)

# Cross-target tests (scripts/cross_test.sh): ARM64 Linux under qemu-user, Windows x86-64
# under wine64; GoogleTest is built from the sources in googletest.
TEST_PACKAGES+=(
  g++-aarch64-linux-gnu qemu-user-static
  g++-mingw-w64-x86-64 wine64
  googletest
)
# The window and emission-batch for ARM64 (scripts/cross_test.sh): Debian's ARM64 Qt, fontconfig,
# HarfBuzz and zlib, installed beside the native ones once the ARM64 architecture has been added.
TEST_PACKAGES+=(qt6-base-dev:arm64 libfontconfig-dev:arm64 libharfbuzz-dev:arm64 zlib1g-dev:arm64)

emission_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || echo "$package"
  done
}

# Installs those of the given packages that are missing.
emission_install_missing() {
  local missing
  missing=$(emission_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing missing packages: $missing"
  # A package of another architecture ("name:arm64") needs that architecture added first.
  local architecture
  for architecture in $(sed -n 's/^[^:]*:\(.*\)$/\1/p' <<<"$missing" | sort -u); do
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      "${sudo[@]}" dpkg --add-architecture "$architecture"
  done
  "${sudo[@]}" apt-get update -q
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends $missing
}

EMISSION_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
