#!/usr/bin/env bash
# Save and load through the real program: paint a cell with the right
# button, save through the menu by typing a name, quit; the file's bytes are
# checked. Start again, load the file through the menu: the cell is back on
# the screen, and saving it again gives the same file.
source "$(dirname "$0")/window_lib.sh"
work=$(mktemp -d)
shot=$work/shot.ppm
trap 'rm -rf "$work"; cleanup_e2e' EXIT
palette=$E2E_BUILD_DIR/STAND.PAL

start_xvfb 1024x768x24  # scale 1: a pixel of the image is a pixel of the screen

# at X Y: the pointer on pixel (X, Y) of the image; then a frame or two for
# the editor to see it.
at() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2))
  sleep 0.15
}
# click BUTTON: press, hold for a few frames, release.
click() {
  xdotool mousedown "$1"
  sleep 0.15
  xdotool mouseup "$1"
  sleep 0.15
}
# type_name NAME: the name and Enter at the file-name prompt.
type_name() {
  xdotool windowfocus --sync "$WINDOW"
  xdotool type --delay 30 "$1"
  xdotool key --delay 30 Return
  sleep 0.2
}
wait_for_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  fail "$1 was not written"
}
start() {
  cd "$work"  # where the editor saves and loads
  launch "$E2E_BUILD_DIR/tilesmith"
  [ "$WIN_W" -eq 640 ] && [ "$WIN_H" -eq 480 ] || fail "window is ${WIN_W}x${WIN_H}, expected 640x480"
  sleep 0.3
}
# The menu opens when the pointer rests on the menu box; quit is its top
# right button.
quit() {
  at 600 250
  click 1
  wait_exit "$EDITOR_PID" 5 || fail "the editor did not quit"
  EDITOR_PID=""
  [ "$EXIT_STATUS" -eq 0 ] || fail "the editor ended with status $EXIT_STATUS"
}
# shown R G B of palette entry N as the window shows it: 6-bit DAC values
# v widened as (v << 2) | (v >> 4).
shown_colour() {
  local -a c
  read -r -a c < <(od -An -tu1 -j $(($1 * 3)) -N 3 "$palette")
  local out="" v
  for v in "${c[@]}"; do
    v=$((v >> 2))
    out+="$(((v << 2) | (v >> 4))) "
  done
  echo "${out% }"
}
# pixel X Y: R G B of pixel (X, Y) of the image as the screen shows it.
pixel() {
  import -window root -depth 8 "$shot"
  convert "$shot" -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}
expect_pixel() {
  local want i got
  want=$(shown_colour "$3")
  for ((i = 0; i < 30; i++)); do
    got=$(pixel "$1" "$2")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "pixel ($1, $2) shows '$got', expected palette entry $3 ($want)"
}

# Cell (4, 2) of the canvas covers x 140 to 164 and y 90 to 114; its square
# is drawn from (142, 92) to (163, 113), and (145, 110) is left of the
# cursor. The right colour is 131 at start.
start
at 150 90
click 3
expect_pixel 145 110 131
at 500 300  # on the menu box: the menu opens; "저장하기" is under the pointer
click 1
type_name e2e.til
wait_for_file "$work/E2E.TIL"
quit

# The file: signature, bytes 20 to 39 zero, one tile, the 132 colours of
# STAND.PAL, and the tile with pixel (4, 2), byte 66, in colour 131.
one_tile_file "$palette" '\203' >"$work/expected"
cmp "$work/E2E.TIL" "$work/expected" || fail "E2E.TIL differs from the expected 694 bytes"

start
expect_pixel 145 110 0
at 600 300  # "불러오기"
click 1
type_name e2e.til
at 300 400  # off the menu: the editor screen is drawn again
expect_pixel 145 110 131
at 500 300
click 1
type_name again.til
wait_for_file "$work/AGAIN.TIL"
quit
cmp "$work/E2E.TIL" "$work/AGAIN.TIL" || fail "saving the loaded work gave another file"
echo "save and load: cell (4, 2) painted, saved, loaded back; files identical, 694 bytes"
