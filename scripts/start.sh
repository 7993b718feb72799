#!/usr/bin/env bash
# Installs what the programs need and is missing, builds the window and emission-batch, and starts
# the window.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

# Whether the X display in DISPLAY answers (a Wayland desktop provides one through XWayland). Asked
# before anything is installed, so only tools that may be missing are left out: without xdpyinfo a
# local display counts when its socket exists.
display_reachable() {
  [ -n "${DISPLAY:-}" ] || return 1
  if command -v xdpyinfo >/dev/null; then
    xdpyinfo >/dev/null 2>&1
    return
  fi
  case "$DISPLAY" in
    :*) local number=${DISPLAY#:}; [ -S "/tmp/.X11-unix/X${number%%.*}" ] ;;
    *) return 0 ;;  # a display on another host: the program finds out itself
  esac
}

if ! display_reachable; then
  echo "No display to show the window on: run it on a desktop, or under a virtual one with 'xvfb-run -a $0'." >&2
  exit 1
fi

emission_install_missing "${PROGRAM_PACKAGES[@]}"
# The build folder of the tests, with the programs only (the preset "programs" of
# CMakePresets.json); test.sh configures the tests back in.
(
  cd "$EMISSION_ROOT"
  cmake --preset programs >/dev/null
  cmake --build --preset programs
)
echo "emission-batch: $EMISSION_ROOT/build/src/batch/emission-batch"
exec "$EMISSION_ROOT/build/src/ui/emission-calculator"
