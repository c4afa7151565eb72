#!/usr/bin/env bash
# Taps shorter than a frame are seen: 20 left clicks of 0 to 5 ms (a
# touchpad's taps) on 20 different swatches each make that swatch's colour
# the left colour, which the colour box under the swatches then shows.
source "$(dirname "$0")/window_lib.sh"
shot=$(mktemp --suffix=.ppm)
trap 'rm -f "$shot"; cleanup_e2e' EXIT

start_xvfb 1024x768x24  # scale 1: image pixel (x, y) is window pixel (x, y)
cd "$E2E_BUILD_DIR"
launch ./tilesmith
[ "$WIN_W" -eq 640 ] || fail "window ${WIN_W} pixels wide, expected scale 1"

# The colour of image pixel (x, y) in the last screenshot, as "r,g,b".
pixel() { convert "$shot" -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*,[0-9]*,[0-9]*\)).*/\1/p'; }

for ((k = 0; k < 20; k++)); do
  i=$((k % 12)) j=$((2 + k / 12))  # colours 24 to 43
  x=$((493 + 12 * i)) y=$((12 + 12 * j))
  gap=$(awk "BEGIN { printf \"%.3f\", ($k % 6) / 1000 }")  # 0 to 5 ms
  xdotool mousemove $((WIN_X + x)) $((WIN_Y + y))
  sleep 0.15
  if [ "$gap" = 0.000 ]; then
    xdotool mousedown 1 mouseup 1
  else
    xdotool mousedown 1 sleep "$gap" mouseup 1
  fi
  sleep 0.15
  import -window root -depth 8 "$shot"
  # The swatch's top-left pixel, clear of the cursor drawn at its centre,
  # and the left colour box.
  swatch=$(pixel $((489 + 12 * i)) $((8 + 12 * j)))
  box=$(pixel 520 150)
  [ -n "$swatch" ] && [ "$swatch" = "$box" ] ||
    fail "tap $k of $gap s on swatch $((12 * j + i)) not seen: the left colour box shows ($box), the swatch ($swatch)"
done
echo "taps: 20 taps of 0 to 5 ms each chose their swatch"
