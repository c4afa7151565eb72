#!/usr/bin/env bash
# The map screen in the window: a work of four tiles imported from a sheet
# that Pillow draws (tests/e2e/map_pictures.py), opened with M. Placing in
# each orientation of the brush (H, V, R, Shift+R), a fast stroke, emptying
# with the right button, P, PageDown; every time the view (0, 0)-(639, 447)
# compared pixel for pixel with the picture that Pillow lays out of the
# sheet's tiles as the map says; Ctrl+S and the map file read back on its
# own (suite_tiles map); a pixel painted on the editor screen in every cell
# of its tile; undo and redo of the painting and of the cells; scrolling; a
# used tile deleted (its question counts the cells) and the delete undone;
# kill -9 with the map screen open, the change in the recovery copy's map.
source "$(dirname "$0")/suite_lib.sh"
PY=/usr/bin/python3
PICTURES="$(dirname "$0")/map_pictures.py"
RIGHT=3
YES="500 353"
export XDG_STATE_HOME=$SCRATCH/state
COPIES=$XDG_STATE_HOME/tilesmith/recovery
STRIP="300 470"  # the pointer in the strip, clear of the view

$PY "$PICTURES" sheet "$SCRATCH/sheet.png"
(cd "$WORK" && "$E2E_BUILD_DIR/tilekit" import "$SCRATCH/sheet.png" LEVEL.TIL >/dev/null) || fail "tilekit import"

# The model: CELLS["column row"]="tile hvd", the map's cells with a tile.
declare -A CELLS=()
ORIGIN_C=0 ORIGIN_R=0
PAINTED=()  # --pixel arguments for the view: the tiles as painted since the import

key() {
  xdo key "$@"
  let_run
}
place() {  # place COLUMN ROW [BUTTON]: a click on the view's cell
  press $((16 * $1 + 7)) $((16 * $2 + 7)) "${3:-1}"
}
# expect_view: the view shows the model, pixel for pixel (the pointer rests
# in the strip).
expect_view() {
  local k c r start
  : >"$SCRATCH/cells"
  for k in "${!CELLS[@]}"; do
    read -r c r <<<"$k"
    echo "$((c - ORIGIN_C)) $((r - ORIGIN_R)) ${CELLS[$k]}" >>"$SCRATCH/cells"
  done
  $PY "$PICTURES" view "$SCRATCH/sheet.png" "$SCRATCH/cells" "$SCRATCH/view.png" "${PAINTED[@]}"
  point $STRIP
  start=$(now_ms)
  while :; do
    still_running "before showing the map"
    shoot
    $PY "$PICTURES" compare "$SHOT" "$WIN_X" "$WIN_Y" "$SCRATCH/view.png" 2>"$SCRATCH/why" && return 0
    [ $(($(now_ms) - start)) -lt 10000 ] || break
    sleep 0.05
  done
  cat "$SCRATCH/why" >&2
  fail "the view does not show the map within 10 s"
}
# The map file as suite_tiles reads it, against the model (its tiles as
# numbered after DELETED, a tile deleted since, or none).
expect_map_file() {
  local k t hvd want=$SCRATCH/want
  : >"$want"
  for k in "${!CELLS[@]}"; do
    read -r t hvd <<<"${CELLS[$k]}"
    [ -n "${DELETED:-}" ] && [ "$t" -gt "$DELETED" ] && t=$((t - 1))
    echo "cell $k $t $hvd" >>"$want"
  done
  "$E2E_TOOL_DIR/suite_tiles" map "$1" >"$SCRATCH/map.txt" || fail "cannot read $1"
  grep -q '^size 64 64$' "$SCRATCH/map.txt" || fail "$1 is not 64 x 64: $(head -1 "$SCRATCH/map.txt")"
  diff <(sort "$want") <(grep '^cell' "$SCRATCH/map.txt" | sort) >"$SCRATCH/map.diff" ||
    fail "$1 does not hold the map (< model, > file):
$(sed 's/^/   /' "$SCRATCH/map.diff")"
}

LAUNCH_ERR=$SCRATCH/stderr start_session LEVEL.TIL
expect_title "LEVEL.TIL - tilesmith"

step "M: the empty map of a work without a map file, and its strip"
point $STRIP
key m
expect suite_map_empty plain
expect_view

step "tile 1 placed upright, then with the brush flipped and turned: H, V, R, Shift+R"
place 1 1; CELLS["1 1"]="0 000"
key h; place 3 1; CELLS["3 1"]="0 100"
key v; place 5 1; CELLS["5 1"]="0 110"
key r; place 7 1; CELLS["7 1"]="0 011"
key shift+r; place 9 1; CELLS["9 1"]="0 110"
key Next; key r; place 1 3; CELLS["1 3"]="1 011"
key Next; key Next; key shift+r; place 14 1; CELLS["14 1"]="3 110"
expect_title "*LEVEL.TIL - tilesmith"
expect_view

step "a fast stroke of tile 3 in three moves, and the right button empties a cell of it"
key Prior
point 39 87  # cell (2, 5)
xdo mousedown 1
let_run
xdo mousemove $((WIN_X + 199)) $((WIN_Y + 87))  # (12, 5)
let_run
xdo mousemove $((WIN_X + 199)) $((WIN_Y + 151))  # (12, 9)
let_run
xdo mouseup 1
let_run
for c in 2 3 4 5 6 7 8 9 10 11 12; do CELLS["$c 5"]="2 110"; done
for r in 6 7 8 9; do CELLS["12 $r"]="2 110"; done
place 6 5 $RIGHT
unset 'CELLS[6 5]'
expect_view

step "P on cell (3, 1): its tile and orientation are the brush's; the strip says so"
point 55 23
key p
expect suite_map_picked plain

step "Ctrl+S writes the work's file and its map file beside it"
key ctrl+s
expect_title "LEVEL.TIL - tilesmith"
expect_map_file "$WORK/LEVEL.MAP"

step "a pixel painted on the editor screen shows in every cell of its tile"
key m
press "$(swatch_x 2)" "$(swatch_y 2)"
press "$(cell_x 13)" "$(cell_y 8)"  # tile 1 (current since P), pixel (13, 8)
point $STRIP
key m
PAINTED=(--pixel 0 13 8 2)
expect_view

step "Ctrl+Z undoes the painting on the map screen, Ctrl+Y does it again"
key ctrl+z
PAINTED=()
expect_view
key ctrl+y
PAINTED=(--pixel 0 13 8 2)
expect_view

step "Right scrolls a cell, Left back; Ctrl+Z and Ctrl+Y of the emptied cell"
key Right
ORIGIN_C=1
expect_view
key Left
ORIGIN_C=0
key ctrl+z  # the painting, then the click that emptied (6, 5)
key ctrl+z
CELLS["6 5"]="2 110"
PAINTED=()
expect_view
key ctrl+y
key ctrl+y
unset 'CELLS[6 5]'
PAINTED=(--pixel 0 13 8 2)
expect_view

step "tile 3, used on the map, deleted: the question counts its cells; tile 4 becomes tile 3"
key m
key Next
key Next
key Delete
expect suite_map_delete_box
press $YES
point $STRIP
key m
for k in "${!CELLS[@]}"; do [ "${CELLS[$k]%% *}" = 2 ] && unset "CELLS[$k]"; done
expect_view
key ctrl+s
DELETED=2 expect_map_file "$WORK/LEVEL.MAP"

step "kill -9 with the map screen open: the cell placed since is in the recovery copy's map"
place 20 20; CELLS["20 20"]="3 100"  # the current tile, the old tile 4, with the brush P took
copy_map=""
for ((i = 0; i < 300; i++)); do
  for f in "$COPIES"/*.map; do
    # The whole output first: grep -q leaving early would end the reader by
    # SIGPIPE, which pipefail counts as a failure.
    [ -f "$f" ] && grep -q '^cell 20 20 2 100$' <<<"$("$E2E_TOOL_DIR/suite_tiles" map "$f" 2>/dev/null)" && copy_map=$f
  done
  [ -n "$copy_map" ] && break
  sleep 0.02
done
[ -n "$copy_map" ] || fail "no recovery copy's map holds the cell within 6 s: $(ls "$COPIES" 2>&1 | tr '\n' ' ')"
kill -KILL "$EDITOR_PID"
wait_exit "$EDITOR_PID" 5 || fail "still running after kill -9"
EDITOR_PID=""
DELETED=2 expect_map_file "$copy_map"
[ -f "${copy_map%.map}.til" ] || fail "the copy's tile file is not beside its map"
grep -q '^count 3$' <<<"$("$E2E_TOOL_DIR/suite_tiles" dump "${copy_map%.map}.til")" || fail "the copy does not hold 3 tiles"
echo "   $(basename "$copy_map") holds the map as it was at the kill"
