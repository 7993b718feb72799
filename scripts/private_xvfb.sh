#!/usr/bin/env bash
# Sourced by scripts that need an X server of their own: start_private_xvfb starts Xvfb on a free
# display number (another server or a parallel run may hold any of them), waits until it answers,
# exports DISPLAY and sets XVFB_PID. It returns non-zero when no server could be started.
start_private_xvfb() {
  local number
  XVFB_PID=
  for number in $(seq 91 190); do
    { [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; } && continue
    Xvfb ":$number" -noreset -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      DISPLAY=":$number" xdpyinfo >/dev/null 2>&1 && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$number"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  done
  return 1
}
