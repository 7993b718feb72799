#!/usr/bin/env bash
# Shows that this checkout's emission-batch gives the same bytes as an earlier commit's: builds the
# program of both, with the x87 unit and with the software extended format, runs each over the
# fixtures and 1,000 generated data files with the runs of tests/cross/batch_runs.sh (all three
# cycles, both bases of CO, HC and NOx, PM texts, CSV and JSON lines, --out; files that succeed and
# files that fail), all four over the same inputs, and compares the result files, records and exit
# statuses of each path with the commit's byte for byte. Prints IDENTICAL, or the first differences
# and exits with 1.
# Usage: scripts/compare_batch_outputs.sh BASE_COMMIT [SCRATCH_FOLDER]
#   SCRATCH_FOLDER holds the commit's files, its builds and the runs (default build-compare/)
set -euo pipefail
source "$(dirname "$0")/commit_builds.sh"
commit=${1:?usage: $0 BASE_COMMIT [SCRATCH_FOLDER]}
scratch=${2:-$EMISSION_ROOT/build-compare}
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
base=$scratch/base
extract_commit "$commit" "$base"

differences=0
for path in x87 software; do
  build_targets "$EMISSION_ROOT" "$path" emission-batch batch_input_files
  build_targets "$base" "$path" emission-batch
  generator=$(built_program "$EMISSION_ROOT" "$path" batch_input_files)
  for side in base now; do
    source_folder=$EMISSION_ROOT
    [ "$side" = base ] && source_folder=$base
    echo "-- $side ($path): emission-batch over the fixtures and the generated files"
    bash "$EMISSION_ROOT/tests/cross/batch_runs.sh" "$(built_program "$source_folder" "$path" emission-batch)" \
      "$generator" "$EMISSION_ROOT/tests/data" "$scratch/runs/$side-$path"
  done
  runs=$scratch/runs
  records=$(cat "$runs/now-$path/records/"* | grep -v '^file,status,')
  succeeded=$(grep -c ',ok,\|"status":"ok"' <<<"$records")
  runs_done=$(grep -c '^exit status' <<<"$records")
  echo "-- $path: $runs_done runs, $succeeded records of files that succeeded," \
    "$(($(wc -l <<<"$records") - runs_done - succeeded)) of files that failed," \
    "$(find "$runs/now-$path/results" -type f | wc -l) result files"
  listing=$(cd "$runs" && diff -r -q "base-$path" "now-$path") || true
  if [ -z "$listing" ]; then
    echo "$path: IDENTICAL to $commit"
  else
    echo "$path: DIFFERENT from $commit, $(wc -l <<<"$listing") files in $runs; the first of them, then the first lines that differ:"
    head -10 <<<"$listing"
    (cd "$runs" && diff -r "base-$path" "now-$path" | head -24) || true
    differences=1
  fi
done
if [ "$differences" = 0 ]; then
  echo "IDENTICAL: result files, records and exit statuses on both paths, as at $commit"
fi
exit "$differences"
