#!/usr/bin/env bash
# The drawn cursor stands exactly under the X pointer at scale $1: in the
# window as it opens (its size picked from the screen), from the start
# position (320, 240), and after a resize that letterboxes the image.
#   sdl_cursor.sh SCALE       (1, 2 or 3)
source "$(dirname "$0")/window_lib.sh"
scale=$1
case $scale in
  1) screen=1024x768x24 ;;
  2) screen=1600x1200x24 ;;
  3) screen=2400x1600x24 ;;
  *) fail "no screen for scale $scale" ;;
esac
shot=$(mktemp --suffix=.ppm)
trap 'rm -f "$shot"; cleanup_e2e' EXIT

start_xvfb "$screen"
cd "$E2E_BUILD_DIR"
launch ./tilesmith
[ "$WIN_W" -eq $((640 * scale)) ] && [ "$WIN_H" -eq $((480 * scale)) ] ||
  fail "window is ${WIN_W}x${WIN_H} on a $screen screen, expected scale $scale"

# expect_cursor SX SY: waits up to 3 s for the cursor's hot spot at screen pixel (SX, SY).
expect_cursor() {
  local i
  for ((i = 0; i < 30; i++)); do
    import -window root -depth 8 "$shot"
    "$E2E_TOOL_DIR/screen_check" cursor "$shot" STAND.PAL "$1" "$2" "$scale" >"$shot.why" && return 0
    sleep 0.05
  done
  cat "$shot.why" >&2
  rm -f "$shot.why"
  fail "scale $scale: no cursor with its hot spot at ($1, $2), pointer at $(xdotool getmouselocation)"
}

# The image's top-left corner on the screen.
image_x=$WIN_X image_y=$WIN_Y

# point_at X Y SUB: the X pointer SUB screen pixels into screen pixel (X, Y)
# of the image; the cursor must stand on that pixel.
point_at() {
  xdotool mousemove $((image_x + $1 * scale + $3)) $((image_y + $2 * scale + $3))
  expect_cursor $((image_x + $1 * scale)) $((image_y + $2 * scale))
}

# Start-up warps the OS pointer to the centre of pixel (320, 240), just
# after the window opens.
for ((i = 0; i < 100; i++)); do
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq $((image_x + 320 * scale + scale / 2)) ] && [ "$Y" -eq $((image_y + 240 * scale + scale / 2)) ] && break
  sleep 0.02
done
[ "$X" -eq $((image_x + 320 * scale + scale / 2)) ] && [ "$Y" -eq $((image_y + 240 * scale + scale / 2)) ] ||
  fail "pointer at ($X, $Y) after start-up, expected pixel (320, 240) of the image"
expect_cursor $((image_x + 320 * scale)) $((image_y + 240 * scale))

for p in "0 0 0" "100 50 $((scale - 1))" "333 201 $((scale / 2))" "600 440 0"; do
  point_at $p
done

# Letterboxed: a window 101 x 61 pixels larger than the image keeps the
# scale and centres the image, 50 pixels from the left and 30 from the top.
xdotool windowmove "$WINDOW" 0 0
xdotool windowsize "$WINDOW" $((640 * scale + 101)) $((480 * scale + 61))
for ((i = 0; i < 100; i++)); do
  window_geometry
  [ "$WIN_W" -eq $((640 * scale + 101)) ] && [ "$WIN_X" -eq 0 ] && break
  sleep 0.02
done
[ "$WIN_W" -eq $((640 * scale + 101)) ] || fail "window was not resized"
image_x=$((WIN_X + 50)) image_y=$((WIN_Y + 30))
for p in "0 0 0" "5 7 $((scale - 1))" "320 240 $((scale / 2))" "620 460 0"; do
  point_at $p
done
echo "scale $scale: cursor under the pointer at 8 positions, letterboxed included"
