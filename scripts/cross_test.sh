#!/usr/bin/env bash
# Builds the core and its tests in the software extended format on this machine, and for other
# machines with Debian's cross compilers, run there through an emulator: ARM64 Linux under
# qemu-user (software format), Windows x86-64 under wine64 without a display, once with the x87
# unit and once with the software format. All tests must pass, and the whole compute runs and
# number texts that each build writes must be byte-identical to those of the native build in
# build/ (run its tests first). Called by test.sh; CROSS_TARGETS picks the builds (default
# "native-soft arm64 windows-x87 windows-soft").
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc)
googletest=/usr/src/googletest
native_runs=build/tests/cross/runs

# Wine keeps its own Windows folder under the build tree and shows nothing.
export WINEPREFIX="$root/build-wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# cross_build_and_test <name> [cmake options...]
cross_build_and_test() {
  local name=$1
  shift
  local dir="build-$name"
  echo "-- $name: build"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DEMISSION_BUILD_UI=OFF -DEMISSION_BUILD_BATCH=OFF -DEMISSION_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir"
  echo "-- $name: tests"
  rm -rf "$dir/tests/cross/runs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  echo "-- $name: compute runs and number texts against the native build"
  if ! diff -r -q "$native_runs" "$dir/tests/cross/runs"; then
    echo "$name writes other bytes than the native build" >&2
    return 1
  fi
}

if [ ! -d "$native_runs" ]; then
  echo "no native compute runs in $native_runs: build and test in build/ first" >&2
  exit 1
fi
targets=${CROSS_TARGETS:-native-soft arm64 windows-x87 windows-soft}
if [[ " $targets " == *" windows-"* ]] && [ ! -d "$WINEPREFIX" ]; then
  echo "-- creating the wine prefix"
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi

toolchain() {
  echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/$1.cmake" "-DEMISSION_GTEST_SOURCE_DIR=$googletest"
}

for target in $targets; do
  case $target in
    native-soft) cross_build_and_test native-soft -DEMISSION_SOFT_EXTENDED=ON ;;
    # shellcheck disable=SC2046
    arm64) cross_build_and_test arm64 $(toolchain aarch64-linux-gnu) ;;
    # shellcheck disable=SC2046
    windows-x87) cross_build_and_test windows-x87 $(toolchain x86_64-w64-mingw32) -DEMISSION_SOFT_EXTENDED=OFF ;;
    # shellcheck disable=SC2046
    windows-soft) cross_build_and_test windows-soft $(toolchain x86_64-w64-mingw32) -DEMISSION_SOFT_EXTENDED=ON ;;
    *) echo "unknown cross target $target" >&2; exit 2 ;;
  esac
done
