#!/usr/bin/env bash
# Runs the start-up benchmark on a private Xvfb server.
# Usage: bench/run_startup.sh [BUILD_DIR [BENCHMARK_OPTIONS...]]  (such as --benchmark_filter=emission_calculator)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift $(($# > 0))
source "$root/scripts/private_xvfb.sh"
start_private_xvfb || { echo "No X server could be started." >&2; exit 1; }
trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
unset QT_QPA_PLATFORM
# The programs' repetitions are run in random order, so that the other work on the machine weighs on
# each program alike.
"$build/bench/startup_benchmark" --benchmark_report_aggregates_only=true --benchmark_enable_random_interleaving=true "$@"
