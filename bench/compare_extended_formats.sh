#!/usr/bin/env bash
# Times the compute run and the number text with the x87 unit (build/) and with the software
# extended format (build-bench-soft/, configured here), the two builds' repetitions taken in
# turn so that the other work on the machine weighs on both alike.
# Usage: bench/compare_extended_formats.sh [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
rounds=${1:-5}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMISSION_BENCH=ON >/dev/null
cmake --build build --target compute_bench number_text_bench parse_number_bench >/dev/null
cmake -S . -B build-bench-soft -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMISSION_SOFT_EXTENDED=ON -DEMISSION_BENCH=ON \
  -DEMISSION_BUILD_UI=OFF >/dev/null
cmake --build build-bench-soft --target compute_bench number_text_bench parse_number_bench >/dev/null

options=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv)
for round in $(seq "$rounds"); do
  for format in x87 software; do
    dir=build
    [ "$format" = software ] && dir=build-bench-soft
    for program in compute_bench number_text_bench parse_number_bench; do
      "$dir/bench/$program" "${options[@]}" 2>/dev/null | grep '_median' | sed "s/^/$round,$format,/"
    done
  done
done | awk -F, '
  { name = $3; gsub(/"/, "", name); sub(/_median$/, "", name); key = $2 " " name
    cpu[key] = cpu[key] " " $6; unit[key] = $7 }
  END { for (key in cpu) printf "%-40s CPU per iteration (%s), round by round:%s\n", key, unit[key], cpu[key] }' | sort
