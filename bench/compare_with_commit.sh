#!/usr/bin/env bash
# Times this checkout beside an earlier commit, each side's own benchmarks built alike with the
# benchmarks on: the number text (parse_number_bench, ParseNumber per kind of text) and a full
# 13-mode compute run (compute_bench), each with the x87 unit and with the software extended format;
# the window's start-up until it is shown and first drawn (startup_benchmark on a private Xvfb
# server); and emission-batch --jobs 2 over 20,000 generated 13-mode files on a tmpfs into an empty
# --out folder (wall time and processor time). The two sides run in turn round by round, the order
# turning each round; prints every round's figures with the ratio now / base, then the medians of
# the figures and of the per-round ratios (below 1: faster now).
# Usage: bench/compare_with_commit.sh BASE_COMMIT [ROUNDS] [SCRATCH_FOLDER]
#   ROUNDS: 5 by default; SCRATCH_FOLDER holds the commit's files and its builds (default build-compare/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/commit_builds.sh"
source "$root/bench/rounds.sh"
commit=${1:?usage: $0 BASE_COMMIT [ROUNDS] [SCRATCH_FOLDER]}
rounds=${2:-5}
scratch=${3:-$root/build-compare}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
extract_commit "$commit" "$scratch/base"
declare -A source_folder=([base]=$scratch/base [now]=$root)

for side in base now; do
  build_targets "${source_folder[$side]}" x87 parse_number_bench compute_bench startup_benchmark emission-batch
  build_targets "${source_folder[$side]}" software parse_number_bench compute_bench
done
build_targets "$root" x87 batch_input_files

tmpfs=$(mktemp -d /dev/shm/emission-compare.XXXXXX)
trap 'rm -rf "$tmpfs"' EXIT
"$(built_program "$root" x87 batch_input_files)" "$tmpfs/inputs" 60000

# measure SIDE: one round's figures of one side, "NAME VALUE" per line, the unit in the name.
measure() {
  local folder=${source_folder[$1]} path
  for path in x87 software; do
    "$(built_program "$folder" "$path" parse_number_bench)" --benchmark_filter=BM_ParseNumber/ \
      --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null | ns_per_item |
      awk -v path="$path" '{ sub(/^BM_ParseNumber\//, "", $1); print "number_text_" path "/" $1 "_ns", $2 }'
    "$(built_program "$folder" "$path" compute_bench)" --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
      awk -F, -v path="$path" '$1 ~ /^"BM_/ { print "compute_run_" path "_" $5, $4 }'
  done
  # The time until the window is mapped, and until it is first drawn, the medians of 15 repetitions.
  "$root/bench/run_startup.sh" "$folder/build-compare-x87" --benchmark_filter=emission_calculator \
    --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /_median"$/ { print "startup_shown_" $5, $3; print "startup_first_frame_" $5, $NF }'
  rm -rf "$tmpfs/out"
  local status=0 TIMEFORMAT='%R %U %S'
  { time "$(built_program "$folder" x87 emission-batch)" --jobs 2 --cycle 13 --out "$tmpfs/out" \
      "$tmpfs/inputs/modes13" >/dev/null 2>&1; } 2>"$tmpfs/time" || status=$?
  if [ "$status" -gt 1 ]; then  # 1: some generated files fail, as they should
    echo "emission-batch of $1 ended with status $status" >&2
    return 1
  fi
  awk '{ print "batch_wall_s", $1; print "batch_processor_s", $2 + $3 }' "$tmpfs/time"
}

echo "-- $rounds rounds, base $commit beside this checkout ($(git -C "$root" describe --always --dirty))"
alternate_rounds "$rounds" measure base now | ratios_to base now
