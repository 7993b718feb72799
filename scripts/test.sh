#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build with its window
# tests, the core again under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers
# for a bounded time (FUZZ_SECONDS each, 30 by default). Each build is a preset of
# CMakePresets.json.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
emission_install_missing "${PROGRAM_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cd "$EMISSION_ROOT"
jobs=$(nproc)

echo "== build and tests"
cmake --preset normal >/dev/null
cmake --build --preset normal
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== core on other machines: ARM64 under qemu-user, Windows x86-64 under wine64"
"$EMISSION_ROOT/scripts/cross_test.sh"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
# Left to the normal build: the batch runs under a limit on processes or virtual memory, as the
# sanitizers reserve terabytes of address space and LeakSanitizer starts a thread of its own at exit.
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -E '^BatchUnderLimits\.(FewThreads|LittleMemory)'

echo "== fuzzers"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
fuzz_seconds=${FUZZ_SECONDS:-30}
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="build-fuzz/corpus/$name"
  artifacts="build-fuzz/artifacts/$name/"
  log="build-fuzz/$name.log"
  mkdir -p "$corpus" "$artifacts"
  options=(-max_total_time="$fuzz_seconds" -print_final_stats=1 -artifact_prefix="$artifacts")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  echo "-- $name for $fuzz_seconds s"
  if "$fuzzer" "${options[@]}" "$corpus" >"$log" 2>&1; then
    grep -E '^(Done|stat::(number_of_executed_units|new_units_added))' "$log" || true
  else
    cat "$log"
    echo "$name failed; the failing input is kept in $artifacts" >&2
    exit 1
  fi
done
echo "All tests passed."
