#!/usr/bin/env bash
# The window shows video memory through the DAC, pixel for pixel, at scale
# $1: the first frame; the same frame redrawn letterboxed after a resize
# while the program waits for a key; a frame where only some rows changed;
# and a frame where only the DAC changed.
#   sdl_frames.sh SCALE       (1 or 2)
source "$(dirname "$0")/window_lib.sh"
scale=$1
case $scale in
  1) screen=1024x768x24 ;;
  2) screen=1600x1200x24 ;;
  *) fail "no screen for scale $scale" ;;
esac
out=$(mktemp) shot=$(mktemp --suffix=.ppm)
trap 'rm -f "$out" "$shot" "$shot.why"; cleanup_e2e' EXIT
start_xvfb "$screen"
cd "$E2E_BUILD_DIR"
LAUNCH_OUT=$out launch "$E2E_TOOL_DIR/sdl_probe" frames

wait_line() {
  local i
  for ((i = 0; i < 300; i++)); do
    grep -qx "$1" "$out" && return 0
    sleep 0.01
  done
  fail "probe never printed '$1'"
}

# expect_frame K X Y: waits up to 3 s for frame K with its top-left at (X, Y)
# and black borders over the whole window.
expect_frame() {
  local i
  for ((i = 0; i < 30; i++)); do
    import -window root -depth 8 "$shot"
    "$E2E_TOOL_DIR/screen_check" frame "$shot" STAND.PAL "$1" "$2" "$3" "$scale" \
      "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" >"$shot.why" && return 0
    sleep 0.05
  done
  cat "$shot.why" >&2
  fail "scale $scale: frame $1 not shown at ($2, $3) in window ${WIN_W}x${WIN_H}+$WIN_X+$WIN_Y"
}

wait_line "frame 0"
expect_frame 0 "$WIN_X" "$WIN_Y"

xdotool windowmove "$WINDOW" 0 0
xdotool windowsize "$WINDOW" $((640 * scale + 101)) $((480 * scale + 61))
for ((i = 0; i < 100; i++)); do
  window_geometry
  [ "$WIN_W" -eq $((640 * scale + 101)) ] && [ "$WIN_X" -eq 0 ] && break
  sleep 0.02
done
expect_frame 0 $((WIN_X + 50)) $((WIN_Y + 30))

xdotool mousemove $((WIN_X + 10)) $((WIN_Y + 10))
xdotool windowfocus --sync "$WINDOW"
xdotool key space
wait_line "frame 1"
expect_frame 1 $((WIN_X + 50)) $((WIN_Y + 30))
xdotool key space
wait_line "frame 2"
expect_frame 2 $((WIN_X + 50)) $((WIN_Y + 30))
xdotool key space
wait_exit "$EDITOR_PID" 3 || fail "probe did not end after its last key"
EDITOR_PID=""
[ "$EXIT_STATUS" -eq 0 ] || fail "probe ended with status $EXIT_STATUS"
echo "scale $scale: three frames shown pixel for pixel, letterboxed after a resize"
