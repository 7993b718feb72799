#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

cmake -S "$EMISSION_ROOT" -B "$EMISSION_ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null  # the same build as the tests
cmake --build "$EMISSION_ROOT/build"

program="$EMISSION_ROOT/build/src/ui/emission-calculator"
# The window needs a reachable X display (a Wayland desktop provides one through XWayland).
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  echo "No display to show the window on: run it on a desktop, or under a virtual one with 'xvfb-run -a $0'." >&2
  exit 1
fi
exec "$program"
