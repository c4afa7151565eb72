#!/usr/bin/env bash
# The window's sizes, under a window manager (openbox) on a 1600 x 1200
# screen: opened at the largest whole scale that fits (2); resized to
# 1400 x 1100 it shows the screen at scale 2 centred on black, and a click
# paints the cell under the pointer; Ctrl+minus and Ctrl+plus step through
# the scales that fit, and no further; F11 fills the screen at scale 2,
# centred, and F11 again gives the window back. The size, scale and
# fullscreen state come back at the next start; a damaged kept state or
# one of another version is told once on stderr, and one that no longer
# fits the desktop is passed over: the window opens at its usual size.
# (The painted work's recovery copy is named at the later starts: those
# lines are the recovery copy's, not the window's.)
source "$(dirname "$0")/suite_lib.sh"
SCREEN_W=1600 SCREEN_H=1200
KEPT=$XDG_CONFIG_HOME/tilesmith/window.conf
LAUNCH_ERR=$SCRATCH/stderr
SCALE=2

key() {
  xdo key "$@"
  let_run
}
# Under a window manager xdotool's position is the frame's; xwininfo gives
# the inside's place on the screen.
window_geometry() {
  local info
  info=$(xwininfo -id "$WINDOW") || fail "no window $WINDOW"
  WIN_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIN_W=$(sed -n 's/.*Width: *//p' <<<"$info")
  WIN_H=$(sed -n 's/.*Height: *//p' <<<"$info")
}
# colour_at X Y: R G B of pixel (X, Y) of the editor's image on the screen.
colour_at() {
  shoot
  convert "$SHOT" -crop "1x1+$((IMAGE_X + $1 * SCALE))+$((IMAGE_Y + $2 * SCALE))" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}
# screen_colour X Y: R G B of pixel (X, Y) of the X screen.
screen_colour() {
  shoot
  convert "$SHOT" -crop "1x1+$1+$2" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}
# expect_size W H: waits up to 3 s for the window's inside to be W x H;
# then the image's place at SCALE, centred (IMAGE_X, IMAGE_Y), is where the
# suite's pointer and comparisons go.
expect_size() {
  local i
  for ((i = 0; i < 150; i++)); do
    window_geometry
    [ "$WIN_W" -eq "$1" ] && [ "$WIN_H" -eq "$2" ] && break
    sleep 0.02
  done
  [ "$WIN_W" -eq "$1" ] && [ "$WIN_H" -eq "$2" ] || fail "the window is ${WIN_W}x${WIN_H}, expected $1x$2"
  IMAGE_X=$((WIN_X + (WIN_W - 640 * SCALE) / 2)) IMAGE_Y=$((WIN_Y + (WIN_H - 480 * SCALE) / 2))
  let_run
}
# The suite's pointer and comparisons, at the image's place.
at_image() {
  local x=$WIN_X y=$WIN_Y
  WIN_X=$IMAGE_X WIN_Y=$IMAGE_Y
  "$@"
  WIN_X=$x WIN_Y=$y
}
start_editor() {
  cd "$WORK"
  launch "$E2E_BUILD_DIR/tilesmith"
  xdo windowfocus --sync "$WINDOW"
}

start_xvfb ${SCREEN_W}x${SCREEN_H}x24
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
trap 'kill $WM_PID 2>/dev/null; rm -rf "$WORK" "$SCRATCH"; cleanup_e2e' EXIT
# The window manager manages the screen once it has said so on the root
# window (up to 20 s on a loaded machine).
for ((i = 0; i < 400; i++)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended at its start"
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start within 20 s"

step "the first start: the largest whole scale that fits, 2"
start_editor
expect_size 1280 960
at_image expect editor_first_screen

step "resized to 1400 x 1100: scale 2, centred on black"
xdo windowsize "$WINDOW" 1400 1100
expect_size 1400 1100
[ $((IMAGE_X - WIN_X)) -eq 60 ] && [ $((IMAGE_Y - WIN_Y)) -eq 70 ] || fail "the image is not centred"
at_image expect editor_first_screen
for corner in "$WIN_X $WIN_Y" "$((WIN_X + 1399)) $((WIN_Y + 1099))" "$((WIN_X + 59)) $((WIN_Y + 500))" "$((WIN_X + 500)) $((WIN_Y + 1030))"; do
  [ "$(screen_colour $corner)" = "0 0 0" ] || fail "the border at $corner is $(screen_colour $corner)"
done

step "a click there paints the cell under the pointer, and only it"
at_image press "$(swatch_x 27)" "$(swatch_y 27)"
at_image press "$(cell_x 5)" "$(cell_y 6)"
at_image point 300 460
want=$(colour_at "$(swatch_x 27)" "$(swatch_y 27)")
[ "$(colour_at "$(cell_x 5)" "$(cell_y 6)")" = "$want" ] || fail "cell (5, 6) shows $(colour_at "$(cell_x 5)" "$(cell_y 6)")"
for c in "4 6" "6 6" "5 5" "5 7"; do
  set -- $c
  [ "$(colour_at "$(cell_x $1)" "$(cell_y $2)")" = "0 0 0" ] || fail "cell ($1, $2) was painted too"
done
at_image capture_seen painted

step "Ctrl+minus: scale 1; Ctrl+minus again: still 1"
key ctrl+minus
SCALE=1
expect_size 640 480
at_image point 300 460
at_image expect_seen painted
key ctrl+minus
expect_size 640 480

step "Ctrl+plus: scale 2; Ctrl+plus again: 3 does not fit, still 2"
key ctrl+plus
SCALE=2
expect_size 1280 960
at_image point 300 460
at_image expect_seen painted
key ctrl+plus
sleep 0.3
expect_size 1280 960

step "F11: the whole screen, at scale 2, centred; F11 again: the window as it was"
key F11
expect_size $SCREEN_W $SCREEN_H
[ "$WIN_X" -eq 0 ] && [ "$WIN_Y" -eq 0 ] || fail "fullscreen at ($WIN_X, $WIN_Y)"
at_image point 300 460
at_image expect_seen painted
[ "$(screen_colour 100 100)" = "0 0 0" ] || fail "the border shows $(screen_colour 100 100)"
at_image press "$(cell_x 9)" "$(cell_y 2)"
[ "$(colour_at "$(cell_x 9)" "$(cell_y 2)")" = "$want" ] || fail "a click in fullscreen missed cell (9, 2)"
key F11
expect_size 1280 960

step "resized to 1400 x 1100 and quit: the next start opens so, at scale 2"
xdo windowsize "$WINDOW" 1400 1100
expect_size 1400 1100
at_image quit_editor
grep -q '^width=1400$' "$KEPT" && grep -q '^height=1100$' "$KEPT" && grep -q '^scale=2$' "$KEPT" &&
  grep -q '^fullscreen=false$' "$KEPT" || fail "kept: $(cat "$KEPT")"
start_editor
expect_size 1400 1100
at_image expect editor_first_screen
at_image press "$(cell_x 0)" "$(cell_y 0)"

step "fullscreen at the quit: fullscreen at the next start"
key F11
expect_size $SCREEN_W $SCREEN_H
at_image quit_editor
grep -q '^fullscreen=true$' "$KEPT" || fail "kept: $(cat "$KEPT")"
start_editor
expect_size $SCREEN_W $SCREEN_H
at_image expect editor_first_screen
key F11
expect_size 1400 1100
at_image quit_editor
! grep -v 'unsaved work' "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"

step "a kept size the desktop no longer holds: the usual size, and nothing said"
printf '[tilesmith window]\nversion=1\nwidth=1920\nheight=1440\nscale=3\nfullscreen=false\n' >"$KEPT"
start_editor
expect_size 1280 960
at_image quit_editor
! grep -v 'unsaved work' "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"

step "a damaged kept state, and one of another version: the usual size, one line on stderr"
for kept in 'width=1400 height=oops' $'[tilesmith window]\nversion=2\nwidth=1400\nheight=1100\nscale=2\nfullscreen=false'; do
  printf '%s\n' "$kept" >"$KEPT"
  start_editor
  expect_size 1280 960
  at_image quit_editor
  [ "$(grep -vc 'unsaved work' "$SCRATCH/stderr")" -eq 1 ] &&
    grep -q "$KEPT is .*; the window opens at its usual size" "$SCRATCH/stderr" ||
    fail "stderr: $(cat "$SCRATCH/stderr")"
done
echo "window sizes: resized and centred, clicks mapped, Ctrl+minus/plus, F11, kept across starts"
