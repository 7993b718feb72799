#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the normal build with its window
# tests, the core again under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzzers
# for a bounded time (FUZZ_SECONDS each, 30 by default).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$EMISSION_ROOT"
jobs=$(nproc)

echo "== build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMISSION_SANITIZE=ON \
  -DEMISSION_BUILD_UI=OFF -DEMISSION_BENCH=OFF >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzzers"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMISSION_FUZZ=ON \
  -DEMISSION_BUILD_UI=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz
for fuzzer in build-fuzz/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  corpus="build-fuzz/corpus/$(basename "$fuzzer")"
  mkdir -p "$corpus"
  echo "-- $(basename "$fuzzer") for ${FUZZ_SECONDS:-30} s"
  "$fuzzer" -max_total_time="${FUZZ_SECONDS:-30}" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
done
echo "All tests passed."
