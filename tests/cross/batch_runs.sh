#!/usr/bin/env bash
# Runs emission-batch over the 13-, 8- and 5-mode fixtures and over 1,000 generated data files,
# with several cycles, bases, PM texts and record formats, and keeps what each run gave (its result
# files, its records and its exit status) in the output folder. Every build of the program must give
# the same bytes: the cross-target check compares the folder with the native build's.
# Usage: batch_runs.sh BATCH_PROGRAM INPUT_GENERATOR FIXTURE_FOLDER OUTPUT_FOLDER
set -euo pipefail
batch=$1
generate=$2
fixtures=$3
out=$4

rm -rf "$out"
mkdir -p "$out/inputs/fixtures" "$out/records" "$out/results"
cd "$out"
cp "$fixtures/import_13_crlf.txt" "$fixtures/import_8.txt" "$fixtures/import_5.txt" inputs/fixtures/
"$generate" inputs/generated 1000

# run NAME INPUT_COUNT ARGUMENTS...: one run, its result files in results/NAME and its records and
# exit status in records/NAME. A run that neither succeeded nor reported failed files (status 0
# or 1), or that gave another number of records than of inputs, fails the test.
run() {
  local name=$1 inputs=$2
  shift 2
  mkdir "results/$name"
  local status=0
  "$batch" --out "results/$name" "$@" >"records/$name" || status=$?
  local records
  records=$(grep -cv '^file,status,' "records/$name" || true)
  echo "exit status $status" >>"records/$name"
  if [ "$status" -gt 1 ] || [ "$records" -ne "$inputs" ]; then
    echo "FAIL: $name: emission-batch ended with status $status and $records records for $inputs inputs" >&2
    exit 1
  fi
}

run fixtures13 1 inputs/fixtures/import_13_crlf.txt
run fixtures13-bases 1 --basis-co dry --basis-hc wet --basis-nox wet --pm 0.12 --format jsonl \
  inputs/fixtures/import_13_crlf.txt
run fixtures8 1 --cycle 8 --basis-nox wet --pm 0,2 --decimal-separator , inputs/fixtures/import_8.txt
run fixtures8-point 1 --cycle 8 --pm 0.2 --format jsonl inputs/fixtures/import_8.txt
run fixtures5 1 --cycle 5 --basis-co dry --pm 0.2 inputs/fixtures/import_5.txt
for modes in 13 8 5; do
  folder=inputs/generated/modes$modes
  count=$(find "$folder" -name '*.txt' | wc -l)
  run "generated$modes" "$count" --cycle "$modes" --jobs 2 "$folder"
  run "generated$modes-bases" "$count" --cycle "$modes" --jobs 2 --basis-co dry --basis-hc wet \
    --basis-nox wet --pm 0.0731 --format jsonl "$folder"
done
