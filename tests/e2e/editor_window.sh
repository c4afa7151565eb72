#!/usr/bin/env bash
# The editor in a real X server at scale $1, driven by xdotool: the first
# screen, a click on a canvas cell, the menu opened by hovering and the quit
# button, each screen compared with its golden frame (tests/golden/).
#   editor_window.sh SCALE       (1 or 2)
source "$(dirname "$0")/window_lib.sh"
scale=$1
case $scale in
  1) screen=1024x768x24 ;;
  2) screen=1600x1200x24 ;;
  *) fail "no screen for scale $scale" ;;
esac
golden="$(cd "$(dirname "$0")/../golden" && pwd)"
shot=$(mktemp --suffix=.ppm)
trap 'rm -f "$shot" "$shot.why"; cleanup_e2e' EXIT

start_xvfb "$screen"
cd "$E2E_BUILD_DIR"
launch ./tilesmith
[ "$WIN_W" -eq $((640 * scale)) ] || fail "window is $WIN_W wide, expected scale $scale"

# expect_screen NAME: waits up to 3 s for the window to show tests/golden/NAME.png.
expect_screen() {
  local i
  for ((i = 0; i < 60; i++)); do
    import -window root -depth 8 "$shot"
    "$E2E_TOOL_DIR/screen_compare" "$shot" "$golden/$1.png" "$WIN_X" "$WIN_Y" "$scale" \
      2>"$shot.why" && return 0
    sleep 0.05
  done
  mkdir -p "$E2E_BUILD_DIR/e2e-failures"
  convert "$shot" "$E2E_BUILD_DIR/e2e-failures/$1-scale$scale.png" || true
  cat "$shot.why" >&2
  fail "scale $scale: the window does not show $1 (screenshot in build/e2e-failures)"
}

# point_at X Y: the X pointer on pixel (X, Y) of the image.
point_at() {
  xdotool mousemove $((WIN_X + $1 * scale + scale / 2)) $((WIN_Y + $2 * scale + scale / 2))
}
# click_at X Y: a press held for a few turns, as a hand would.
click_at() {
  point_at "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.1
}

# The pointer starts at (320, 240).
expect_screen editor_first_screen

click_at 534 42   # swatch 27 becomes the left colour
click_at 150 90   # canvas cell (4, 2)
expect_screen editor_painted

point_at 560 300  # resting on the menu box opens the menu
expect_screen menu_open

point_at 594 253  # "끝내기"
sleep 0.1
xdotool mousedown 1
wait_exit "$EDITOR_PID" 5 || fail "the editor still runs after the quit button"
xdotool mouseup 1
EDITOR_PID=""
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after quitting"
echo "scale $scale: first screen, painted cell and open menu as their golden frames; quit ends with 0"
