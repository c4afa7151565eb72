#!/usr/bin/env bash
# A wait for a button sees presses and releases; a drag released outside the
# window is still seen, with the pointer held at the edge of its range.
source "$(dirname "$0")/window_lib.sh"
out=$(mktemp)
trap 'rm -f "$out"; cleanup_e2e' EXIT
start_xvfb 1024x768x24
LAUNCH_OUT=$out launch "$E2E_TOOL_DIR/sdl_probe" buttons

# wait_line TEXT: waits up to 3 s for the probe to print TEXT.
wait_line() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qx "$1" "$out" && return 0
    sleep 0.01
  done
  fail "probe never printed '$1'; it printed: $(tr '\n' '|' <"$out")"
}

xdotool mousemove $((WIN_X + 100)) $((WIN_Y + 50))
wait_line "0 800 400"
xdotool mousedown 1
wait_line "1 800 400"
# Out of the window to the right and above it: x beyond 640, y below 0.
xdotool mousemove $((WIN_X + WIN_W + 100)) $((WIN_Y - 40))
wait_line "1 5120 0"
xdotool mouseup 1
wait_line "0 5120 0"
xdotool mousemove $((WIN_X + 10)) $((WIN_Y + 20)) mousedown 3
wait_line "2 80 160"
xdotool mouseup 3
wait_line "0 80 160"
echo "buttons: press, drag out of the window, release outside seen"
