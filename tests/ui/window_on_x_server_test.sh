#!/usr/bin/env bash
# Starts the real program on a private Xvfb server and checks from outside the process that its
# window appears with the start caption at its position, with a client area of 721 x 229 that
# cannot be resized and no maximize function, and that the menu key opens the context menu, also in
# the result view after a keyboard-only entry that left the cell editor open. There Ctrl+A Ctrl+C
# and "复制全部" put the result sheet on the system's clipboard, as xclip reads it.
# Usage: window_on_x_server_test.sh PROGRAM
set -euo pipefail
program=$1
caption='压燃式发动机13-8-5各工况排放计算程序 10/12/2006 -KWL'

for tool in Xvfb xdpyinfo xdotool xwininfo xprop xclip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

XVFB_PID=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

source "$(dirname "$0")/../../scripts/private_xvfb.sh"
start_private_xvfb || { echo "FAIL: no X server could be started"; exit 1; }

"$program" >/dev/null 2>&1 &
program_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --classname emission-calculator | head -n 1) || true
[ -n "$window" ] || { echo "FAIL: the window did not appear"; exit 1; }

failures=0
expect() {  # expect WHAT ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    echo "ok: $1 is $3"
  else
    echo "FAIL: $1 is '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

title=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
expect "caption" "$title" "$caption"

# No window manager runs, so the X window is exactly the client area.
info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
expect "client area" "$(field Width) x $(field Height)" "721 x 229"
expect "position" "$(field 'Absolute upper-left X'), $(field 'Absolute upper-left Y')" "192, 111"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
expect "minimum size" "$(sed -n 's/^.*minimum size: //p' <<<"$hints")" "721 by 229"
expect "maximum size" "$(sed -n 's/^.*maximum size: //p' <<<"$hints")" "721 by 229"

# _MOTIF_WM_HINTS: flags, functions, decorations, ...; function bit 16 is maximize.
read -r _ functions _ < <(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/^.*= //p' | tr -d ',')
expect "maximize function" "$(( ${functions:-16} & 16 ))" "0"

# The menu key over the window opens the context menu: a second window of the program appears.
xdotool mousemove --window "$window" 300 120
xdotool key Menu
windows=1
for _ in $(seq 50); do
  windows=$(xdotool search --onlyvisible --classname emission-calculator | wc -l)
  [ "$windows" -ge 2 ] && break
  sleep 0.1
done
expect "shown windows after the menu key" "$windows" "2"

# A keyboard-only entry: the values of every mode typed cell after cell with Tab, so that the
# last Tab leaves the editor open on the next cell; then the compute, chosen from the menu that
# the menu key opens. In the result view the menu key must open the menu again.
shown_windows() { xdotool search --onlyvisible --classname emission-calculator | wc -l; }
wait_for_windows() {  # wait_for_windows COUNT: waits up to 5 s for COUNT shown windows
  local count
  for _ in $(seq 50); do
    count=$(shown_windows)
    [ "$count" -eq "$1" ] && break
    sleep 0.1
  done
  echo "$count"
}
xdotool key Escape
wait_for_windows 1 >/dev/null
timeout 10 xdotool windowfocus --sync "$window" || true  # keys then go to the window
entry=
for value in 20 600 25 1000 50 300 100 800 100; do
  for _ in $(seq 13); do entry+="$value"$'\t'; done
done
xdotool type --delay 5 "$entry"
xdotool key Menu
expect "shown windows after the menu key with the editor open" "$(wait_for_windows 2)" "2"
xdotool key Down Down Down Down Return
for _ in $(seq 50); do
  [ "$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')" == "477" ] && break
  sleep 0.1
done
expect "client height after the compute" "$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')" "477"
xdotool key Menu
expect "shown windows after the menu key in the result view" "$(wait_for_windows 2)" "2"
xdotool key Escape
wait_for_windows 1 >/dev/null

# The result sheet on the clipboard: 24 lines, each ended by CR LF, of 14 tab-separated cells, the
# headings included.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; cleanup' EXIT
clipboard() {  # clipboard FILE: the clipboard's text, waiting up to 5 s for the program to own it
  for _ in $(seq 50); do
    timeout 5 xclip -selection clipboard -t UTF8_STRING -o >"$1" 2>/dev/null && [ -s "$1" ] && return
    sleep 0.1
  done
}
printf 'before' | xclip -selection clipboard
xdotool key ctrl+a ctrl+c
clipboard "$scratch/selected"
expect "clipboard lines after Ctrl+A Ctrl+C" "$(tr -cd '\n' <"$scratch/selected" | wc -c)" "24"
expect "lines ended by CR LF" "$(grep -c $'\r$' "$scratch/selected")" "24"
expect "first line" "$(head -n 1 "$scratch/selected" | tr -d '\r')" \
  "MODE$(printf '\t%s' 1 2 3 4 5 6 7 8 9 10 11 12 13)"
expect "row headings" "$(cut -f 1 "$scratch/selected" | tr -d '\r' | tr '\n' ' ')" \
  "MODE Gexh Ps P_STEAM RH_CAL GAH_DRY CO_WET NOX_WET HC_WET CO_C HC_C NOX_C1 NOX_C2 K_NOX NOX_C CO_W HC_W NOX_W CO_SUM HC_SUM NOX_SUM P_W P_SUM TATLE "
expect "cells in every line" "$(awk -F '\t' '{ print NF }' "$scratch/selected" | sort -u)" "14"
expect "result line" "$(grep '^TATLE' "$scratch/selected" | cut -f 2 | grep -c '^CO:[0-9.]*$')" "1"

printf 'before' | xclip -selection clipboard
xdotool key Menu
wait_for_windows 2 >/dev/null
xdotool key Down Down Down Down Down Down Down Return  # the seventh item: 复制全部
clipboard "$scratch/whole"
expect "clipboard after 复制全部 equals Ctrl+A Ctrl+C" "$(cmp -s "$scratch/selected" "$scratch/whole" && echo same)" "same"

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "All window checks passed."
