#!/usr/bin/env bash
# Files dropped on the window through the X drag-and-drop protocol, from a
# small drag source of the tests' own (tests/e2e/xdnd_drop.cpp), as a file
# manager drops them: a tile file is loaded as the load command loads it
# (the title names it, case and space kept; Ctrl+S writes back there); a
# picture opens the pick screen, where a click takes its piece; a drop of
# several files takes the first and names the rest on stderr.
source "$(dirname "$0")/suite_lib.sh"

key() {
  xdo key "$@"
  let_run
}
# drop FILE...: the files dropped on the middle of the window.
drop() {
  window_geometry
  "$E2E_TOOL_DIR/xdnd_drop" "$WINDOW" $((WIN_X + WIN_W / 2)) $((WIN_Y + WIN_H / 2)) "$@" ||
    fail "the window did not take the drop of $*"
  let_run
}
# colour_at X Y: R G B of pixel (X, Y) of the editor's image on the screen.
colour_at() {
  shoot
  convert "$SHOT" -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}

DROPS=$SCRATCH/Dropped\ Files
mkdir -p "$DROPS"
one_tile_file "$E2E_BUILD_DIR/STAND.PAL" '\203' >"$DROPS/Castle Walls.TiL"
one_tile_file "$E2E_BUILD_DIR/STAND.PAL" '\033' >"$DROPS/second.til"
convert -size 640x480 xc:'#C02040' -fill '#10E0F0' -draw 'rectangle 0,0 15,15' PNG24:"$DROPS/Sprite Sheet.png"
LAUNCH_ERR=$SCRATCH/stderr
start_session
expect editor_first_screen

step "a tile file dropped: loaded, and named in the title"
drop "$DROPS/Castle Walls.TiL"
expect_title "Castle Walls.TiL - tilesmith"

step "a cell painted, Ctrl+S: written back to the dropped file's path"
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(cell_x 7)" "$(cell_y 1)"
point 300 460
key ctrl+s
expect_title "Castle Walls.TiL - tilesmith"
[ "$(od -An -tu1 -j $((438 + 7 * 16 + 1)) -N1 "$DROPS/Castle Walls.TiL" | xargs)" = 27 ] ||
  fail "Ctrl+S did not write the dropped file"

step "a picture dropped: the pick screen shows it; a click takes its top-left piece"
drop "$DROPS/Sprite Sheet.png"
[ "$(colour_at 320 300)" = "195 32 65" ] || fail "the pick screen shows $(colour_at 320 300)"
press 0 0
expect_title "*Castle Walls.TiL - tilesmith"
[ "$(colour_at "$(cell_x 3)" "$(cell_y 3)")" = "16 227 243" ] || fail "the canvas shows $(colour_at "$(cell_x 3)" "$(cell_y 3)")"

step "three files dropped: the first is loaded, the rest named on stderr as left"
drop "$DROPS/second.til" "$DROPS/Castle Walls.TiL" "$DROPS/Sprite Sheet.png"
expect_title "second.til - tilesmith"
quit_editor
grep -q "3 files were dropped; only $DROPS/second.til is opened, the rest were left: $DROPS/Castle Walls.TiL, $DROPS/Sprite Sheet.png" \
  "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"
echo "drops: a tile file loaded and saved back, a picture picked from, several files"
