#!/usr/bin/env bash
# Builds the core and its tests in the software extended format on this machine, and for other
# machines with Debian's cross compilers, run there through an emulator: ARM64 Linux under
# qemu-user (software format) with the window, emission-batch and all their tests against Debian's
# ARM64 Qt, the window tests on Qt's offscreen platform; Windows x86-64 under wine64 without a
# display, once with the x87 unit and once with the software format. All tests must pass, and the
# whole compute runs and number texts that each build writes, and emission-batch's result files,
# records and exit statuses where it is built, must be byte-identical to those of the native build
# in build/ (run its tests first). Called by test.sh; CROSS_TARGETS picks the builds (default
# "native-soft arm64 windows-x87 windows-soft"), each a preset of CMakePresets.json built in
# build-<name>.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc)
native_runs=build/tests/cross/runs
native_batch_runs=build/tests/cross/batch-runs

# Wine keeps its own Windows folder under the build tree and shows nothing.
export WINEPREFIX="$root/build-wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

# same_bytes <name> <native folder> <folder>: fails unless both hold the same files and bytes.
same_bytes() {
  if ! diff -r -q "$2" "$3"; then
    echo "$1 writes other bytes than the native build" >&2
    return 1
  fi
}

# Windows records name a file in a listed folder with "\" between folder and name where Linux
# writes "/"; this turns them into "/" in the records of the folder given: in CSV in the first
# field, in JSON lines (where "\" is written "\\") in the "file" value.
windows_separators_to_slashes() {
  perl -i -pe 'if (/^\{/) { s{("file":"[^"]*")}{ my $f = $1; $f =~ s/\\\\/\//g; $f }e }
               else { s{^([^,]*)}{ my $f = $1; $f =~ s/\\/\//g; $f }e }' "$1"/*
}

# One wine server for all the Windows tests of a build, kept while they run: the server each
# program starts by itself quits as soon as its last client has gone, and a test that connects at
# that moment fails ("recvmsg: Connection reset by peer"). Wine's own programs (services.exe and
# the like), which live as long as the server, are started first with no output, so that they
# hold no test's output open.
start_wine_server() {
  /usr/lib/wine/wineserver -w
  /usr/lib/wine/wineserver -p
  /usr/lib/wine/wine64 cmd.exe /c exit </dev/null >/dev/null 2>&1
}
stop_wine_server() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w
}

# cross_build_and_test <name>: builds the preset <name> and runs its tests; where it builds
# emission-batch, its runs are compared as well. Tests whose names match $skipped_tests, where set,
# are left out.
cross_build_and_test() {
  local name=$1
  local dir="build-$name"
  echo "-- $name: build"
  cmake --preset "$name" >/dev/null
  cmake --build --preset "$name"
  echo "-- $name: tests"
  rm -rf "$dir/tests/cross/runs" "$dir/tests/cross/batch-runs"
  [[ $name == windows-* ]] && start_wine_server
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${skipped_tests:+-E "$skipped_tests"}
  [[ $name == windows-* ]] && stop_wine_server
  echo "-- $name: compute runs and number texts against the native build"
  same_bytes "$name" "$native_runs" "$dir/tests/cross/runs"
  if grep -Eqx 'EMISSION_BUILD_BATCH:[A-Z]+=ON' "$dir/CMakeCache.txt"; then
    echo "-- $name: emission-batch's result files and records against the native build"
    [[ $name == windows-* ]] && windows_separators_to_slashes "$dir/tests/cross/batch-runs/records"
    same_bytes "$name" "$native_batch_runs" "$dir/tests/cross/batch-runs"
  fi
}

if [ ! -d "$native_runs" ] || [ ! -d "$native_batch_runs" ]; then
  echo "no native compute runs or batch runs in build/tests/cross: build and test in build/ first" >&2
  exit 1
fi
targets=${CROSS_TARGETS:-native-soft arm64 windows-x87 windows-soft}
if [[ " $targets " == *" windows-"* ]] && [ ! -d "$WINEPREFIX" ]; then
  echo "-- creating the wine prefix"
  /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi

# The window tests that start a probe program through QProcess, and the report tests, which read
# the PDFs back with poppler's tools through QProcess: Qt 6.4 starts a process with
# clone(CLONE_PIDFD), which qemu-user 7.2 refuses, so they cannot run under it.
qprocess_tests='^(DialogLanguage|ScaledScreen|BatchReport|ReportCommands|Cycles/ReportPdfTest|ReportPdfFields|ReportPdfResult)\.'
# The batch tests that run the program under a limit on processes or virtual memory: qemu-user
# starts threads of its own and reserves address space before the program runs, so under these
# limits the emulator itself cannot start.
emulator_limit_tests='^BatchUnderLimits\.(FewThreads|LittleMemory)'

for target in $targets; do
  case $target in
    native-soft | windows-x87 | windows-soft) cross_build_and_test "$target" ;;
    arm64) skipped_tests="$qprocess_tests|$emulator_limit_tests" cross_build_and_test arm64 ;;
    *) echo "unknown cross target $target" >&2; exit 2 ;;
  esac
done
