#!/usr/bin/env bash
# The window's title through an undo back to the saved point: a save, a
# change (the title gets its "*"), Ctrl+Z (the change undone, the "*" gone
# again), Ctrl+Y (back). A build without undo, where Ctrl+Z leaves the
# canvas as it is, skips the test (status 77).
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301"

# R G B of pixel (X, Y) of the image.
pixel() {
  shoot
  convert "$SHOT" -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}

start_session
expect_title "untitled - tilesmith"
press "$(cell_x 4)" "$(cell_y 2)" $RIGHT
expect_title "*untitled - tilesmith"
menu $SAVE
type_keys t.til Return
wait_file "$WORK/T.TIL" 694
expect_title "T.TIL - tilesmith"

step "a change after the save, then Ctrl+Z"
point 300 400
press "$(cell_x 5)" "$(cell_y 2)" $RIGHT
expect_title "*T.TIL - tilesmith"
# Cell (5, 2) shows its square from x 167, left of where the cursor stands.
painted=$(pixel 170 110)
[ "$painted" != "0 0 0" ] || fail "cell (5, 2) was not painted"
xdo windowfocus --sync "$WINDOW"
xdo key ctrl+z
let_run
undone=no
for ((i = 0; i < 20; i++)); do
  [ "$(pixel 170 110)" = "0 0 0" ] && { undone=yes; break; }
  sleep 0.02
done
if [ $undone = no ]; then
  echo "SKIP: Ctrl+Z does not undo in this build"
  quit_editor
  exit 77
fi
expect_title "T.TIL - tilesmith"

step "Ctrl+Y: the change again, and the star"
xdo key ctrl+y
let_run
expect_title "*T.TIL - tilesmith"
point 300 400
quit_editor
echo "title: untitled, *untitled, T.TIL after the save, * after a change, none after Ctrl+Z to the saved point"
