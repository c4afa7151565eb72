#!/usr/bin/env bash
# Undo and redo in the window: a painted stroke, a fill, a tile made and
# painted, a delete, two painted cells and a colour merge, each screen before
# and after its action taken from the window; then Ctrl+Z back through all
# of them, each giving exactly the screen seen before its action, and
# Ctrl+Y and Ctrl+Shift+Z forward again, each the screen seen after it; the
# undo key held down, repeating; and Ctrl+Z typed in the name box, which
# types nothing: the save has the work as it stood.
source "$(dirname "$0")/suite_lib.sh"
NEXT="504 325" DELETE="504 397" FILL="504 445" OPTIMISE="594 373" SAVE="504 301"
YES="500 353"
REST="300 460"  # off the canvas, the swatches and the menu box

start_session
expect editor_first_screen

# The left colour before each action, for the screens compared on the way back.
declare -a COLOUR
actions=0
# before COLOUR: picks the left colour, then keeps the screen before action N.
before() {
  actions=$((actions + 1))
  COLOUR[actions]=$1
  press "$(swatch_x "$1")" "$(swatch_y "$1")"
  point $REST
  capture_seen "before_$actions"
}
after() {
  point $REST
  capture_seen "after_$actions"
}
# stroke I1 J1 I2 J2 I3 J3: the point tool held over three cells.
stroke() {
  point "$(cell_x "$1")" "$(cell_y "$2")"
  xdo mousedown 1
  let_run
  xdo mousemove $((WIN_X + $(cell_x "$3") * SCALE)) $((WIN_Y + $(cell_y "$4") * SCALE))
  let_run
  xdo mousemove $((WIN_X + $(cell_x "$5") * SCALE)) $((WIN_Y + $(cell_y "$6") * SCALE))
  let_run
  xdo mouseup 1
  let_run
}

step "1: a stroke of three cells in colour 27"
before 27
stroke 2 2 3 2 4 3
after

step "2: the tile filled with colour 100"
before 100
menu $FILL
after

step "3: next at the last tile, yes: tile 2 of 2"
before 100
menu $NEXT
press $YES
after

step "4: a cell of tile 2 painted"
before 100
press "$(cell_x 5)" "$(cell_y 5)"
after

step "5: tile 2 deleted"
before 100
menu $DELETE
press $YES
after

step "6 and 7: cells in colours 1 and 2"
before 1
press "$(cell_x 0)" "$(cell_y 0)"
after
before 2
press "$(cell_x 1)" "$(cell_y 0)"
after

step "8: colours merged within 25: 2 becomes 1"
before 2
menu $OPTIMISE
type_keys 25 Return
after

for ((k = actions; k >= 1; k--)); do
  step "Ctrl+Z: the screen before action $k"
  press "$(swatch_x "${COLOUR[k]}")" "$(swatch_y "${COLOUR[k]}")"
  point $REST
  xdo key ctrl+z
  let_run
  expect_seen "before_$k"
done

step "Ctrl+Z with nothing to undo: nothing changes"
xdo key ctrl+z
let_run
expect_seen before_1

for ((k = 1; k <= actions; k++)); do
  step "redo: the screen after action $k"
  press "$(swatch_x "${COLOUR[k]}")" "$(swatch_y "${COLOUR[k]}")"
  point $REST
  if ((k % 2)); then xdo key ctrl+y; else xdo key ctrl+shift+z; fi
  let_run
  expect_seen "after_$k"
done

step "Ctrl+Y with nothing to redo: nothing changes"
xdo key ctrl+y
let_run
expect_seen "after_$actions"

# Held for 2 s: the key repeats at the server's rate (first after 660 ms,
# then 25 a second) and undoes everything.
step "Ctrl+Z held down: every action undone"
press "$(swatch_x "${COLOUR[1]}")" "$(swatch_y "${COLOUR[1]}")"
point $REST
xdo keydown ctrl+z
sleep 2
xdo keyup ctrl+z
let_run
expect_seen before_1
press "$(swatch_x "${COLOUR[actions]}")" "$(swatch_y "${COLOUR[actions]}")"
point $REST
xdo keydown ctrl+shift+z
sleep 2
xdo keyup ctrl+shift+z
let_run
expect_seen "after_$actions"

step "Ctrl+Z and Ctrl+Y in the name box type nothing and undo nothing"
menu $SAVE
xdo key --delay 30 ctrl+z ctrl+z ctrl+y
type_keys undo.til Return
wait_file UNDO.TIL $((438 + 256))
grid_clear 100
GRID[0]=1 GRID[1]=1
expect_tile UNDO.TIL 0 "filled with 100, cells (0, 0) and (1, 0) in 1"
point $REST
expect_seen "after_$actions"

step "quit"
quit_editor
echo "undo: each Ctrl+Z gave the screen before its action, each redo the screen after it; held keys repeat; quit ended with status 0"
