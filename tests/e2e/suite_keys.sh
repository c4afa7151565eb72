#!/usr/bin/env bash
# The editor screen's keys in the window: H and its undo; Shift+R, Left,
# Down, F under the pointer and X, their tile checked in the file that
# Ctrl+S writes (the name box first, the work having no file yet), then a
# cell painted and Ctrl+S again, which writes back with no question and
# clears the title's '*'; Delete and its question; the seamless preview,
# a click on a copy and a fast stroke across copies, Esc; a fast stroke of
# the point tool jumping across the canvas in three turns, and its undo; an
# arrow held down, repeating; the saved file opened again and written back by
# Ctrl+S. Each tile is checked against a model kept here, pixel by pixel.
source "$(dirname "$0")/suite_lib.sh"
REST="300 460"  # off the canvas, the swatches and the menu box
YES="500 353" NO="590 353"
FILE_SIZE=$((438 + 256))

# The model: GRID holds pixel (x, y) at y * 16 + x (suite_lib.sh).
remap() {  # remap EXPR: pixel (x, y) takes pixel (fx, fy) that EXPR sets
  local -a old=("${GRID[@]}")
  local x y fx fy
  for ((y = 0; y < 16; y++)); do
    for ((x = 0; x < 16; x++)); do
      eval "$1"
      GRID[y * 16 + x]=${old[fy * 16 + fx]}
    done
  done
}
# fill_from I J COLOUR: the 4-connected region of equal pixels from (I, J).
fill_from() {
  local old=${GRID[$2 * 16 + $1]} grew=1 i j k
  [ "$old" != "$3" ] || return 0
  local -a in=()
  in[$2 * 16 + $1]=1
  while ((grew)); do
    grew=0
    for ((k = 0; k < 256; k++)); do
      [ -z "${in[k]:-}" ] && [ "${GRID[k]}" = "$old" ] || continue
      i=$((k % 16)) j=$((k / 16))
      if { ((i > 0)) && [ -n "${in[k - 1]:-}" ]; } || { ((i < 15)) && [ -n "${in[k + 1]:-}" ]; } ||
        { ((j > 0)) && [ -n "${in[k - 16]:-}" ]; } || { ((j < 15)) && [ -n "${in[k + 16]:-}" ]; }; then
        in[k]=1 grew=1
      fi
    done
  done
  for ((k = 0; k < 256; k++)); do [ -z "${in[k]:-}" ] || GRID[k]=$3; done
}
key() {
  xdo key "$@"
  let_run
}

start_session
expect editor_first_screen
grid_clear 0

step "three cells: (1, 1) and (2, 1) in colour 27, (1, 3) in 100 with the right button"
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(swatch_x 100)" "$(swatch_y 100)" 3
press "$(cell_x 1)" "$(cell_y 1)"
press "$(cell_x 2)" "$(cell_y 1)"
press "$(cell_x 1)" "$(cell_y 3)" 3
GRID[1 * 16 + 1]=27 GRID[1 * 16 + 2]=27 GRID[3 * 16 + 1]=100
point $REST
capture_seen painted

step "H flips the tile left to right; Ctrl+Z gives the screen before back"
key h
expect suite_keys_flipped
key ctrl+z
expect_seen painted
key ctrl+y
remap 'fx=$((15 - x)) fy=$y'

step "Shift+R, Left, Down, then F with the pointer on cell (8, 8) and X"
key shift+r
remap 'fx=$((15 - y)) fy=$x'
key Left
remap 'fx=$(((x + 1) % 16)) fy=$y'
key Down
remap 'fx=$x fy=$(((y + 15) % 16))'
point "$(cell_x 8)" "$(cell_y 8)"
key f
fill_from 8 8 27
key x
point $REST
expect_title "*untitled - tilesmith"

step "Ctrl+S with no file yet: the name box, then KEYS.TIL holds the model's tile"
key ctrl+s
type_keys keys.til Return
wait_file KEYS.TIL $FILE_SIZE
expect_tile KEYS.TIL 0 "the tile after H, Shift+R, Left, Down and F"
expect_title "KEYS.TIL - tilesmith"

step "a cell in the swapped left colour, 100; Ctrl+S writes back at once"
press "$(cell_x 0)" "$(cell_y 15)"
GRID[15 * 16 + 0]=100
expect_title "*KEYS.TIL - tilesmith"
point $REST
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
expect_tile KEYS.TIL 0 "the tile with cell (0, 15) painted, saved by Ctrl+S"

step "Delete with one tile asks nothing; Page Down at the last tile asks, yes; Delete asks, no"
key Delete
key Next
expect suite_keys_next_box
press $YES
point $REST
key Delete
expect suite_keys_delete_box
press $NO
point $REST
key Prior
expect_title "*KEYS.TIL - tilesmith"

step "T: the seamless preview, the tile 3 x 3"
point 600 20
key t
expect suite_keys_preview plain

step "a click on the middle copy paints pixel (5, 6) in the left colour"
press $((128 + 8 * (16 + 5) + 3)) $((48 + 8 * (16 + 6) + 3))
GRID[6 * 16 + 5]=100
point 600 20
expect suite_keys_preview_clicked plain

step "a fast stroke with the right button from preview pixel (2, 40) to (45, 40): row 8 painted, all of it"
point $((128 + 8 * 2 + 3)) $((48 + 8 * 40 + 3))
xdo mousedown 3
let_run
xdo mousemove $((WIN_X + (128 + 8 * 45 + 3) * SCALE)) $((WIN_Y + (48 + 8 * 40 + 3) * SCALE))
let_run
xdo mouseup 3
let_run
for ((x = 0; x < 16; x++)); do GRID[8 * 16 + x]=27; done
point 600 20
expect suite_keys_preview_stroke plain

step "Esc: the editor screen again; Ctrl+S saves the preview's strokes"
key Escape
point $REST
expect_title "*KEYS.TIL - tilesmith"
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
expect_tile KEYS.TIL 0 "the tile painted in the preview"

step "the point tool jumps from cell (1, 1) to (14, 1) to (14, 14) in three turns: every cell between"
before_stroke=("${GRID[@]}")
press "$(swatch_x 5)" "$(swatch_y 5)"
point "$(cell_x 1)" "$(cell_y 1)"
xdo mousedown 1
let_run
xdo mousemove $((WIN_X + $(cell_x 14) * SCALE)) $((WIN_Y + $(cell_y 1) * SCALE))
let_run
xdo mousemove $((WIN_X + $(cell_x 14) * SCALE)) $((WIN_Y + $(cell_y 14) * SCALE))
let_run
xdo mouseup 1
let_run
for ((k = 1; k <= 14; k++)); do GRID[1 * 16 + k]=5 GRID[k * 16 + 14]=5; done
point $REST
expect_title "*KEYS.TIL - tilesmith"
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
expect_tile KEYS.TIL 0 "the tile after the jumping stroke"

step "one Ctrl+Z takes the whole stroke back"
key ctrl+z
expect_title "*KEYS.TIL - tilesmith"
GRID=("${before_stroke[@]}")
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
expect_tile KEYS.TIL 0 "the tile before the stroke"

step "Right held down for 1 s: it repeats, the tile shifted more than once"
before_held=("${GRID[@]}")
xdo keydown Right
sleep 1
xdo keyup Right
let_run
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
saved=$(tile_of KEYS.TIL 0)
shifts=""
for ((n = 1; n < 16; n++)); do
  GRID=("${before_held[@]}")
  for ((k = 0; k < n; k++)); do remap 'fx=$(((x + 15) % 16)) fy=$y'; done
  [ "$saved" != "$(grid_print)" ] || { shifts=$n; break; }
done
[ -n "$shifts" ] || fail "the tile saved after Right held is no shift of the tile before"
[ "$shifts" -ge 2 ] || fail "Right held for 1 s shifted the tile $shifts time(s): the key did not repeat"
echo "   Right held: $shifts shifts"

step "quit, then start again with KEYS.TIL opened: Ctrl+S writes it back with no question"
quit_editor
start_session KEYS.TIL
expect_title "KEYS.TIL - tilesmith"
press "$(swatch_x 5)" "$(swatch_y 5)"
press "$(cell_x 15)" "$(cell_y 0)"
GRID[0 * 16 + 15]=5
expect_title "*KEYS.TIL - tilesmith"
point $REST
key ctrl+s
expect_title "KEYS.TIL - tilesmith"
expect_tile KEYS.TIL 0 "the opened file written back by Ctrl+S"
[ "$(ls | wc -l)" -eq 1 ] || fail "the folder holds more than KEYS.TIL: $(ls)"

step "quit"
quit_editor
echo "keys: each key's tile as the model's, Ctrl+S without a question, the preview painted, strokes without gaps, keys repeat"
