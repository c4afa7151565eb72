#!/usr/bin/env bash
# Two editor sessions through the tile bank: tiles made with copy, next (yes
# in its box), paste, rotate, fill with either button, previous, insert and
# delete (no, then yes, in its box); the browser with a click on a missing
# tile and a pick; a save whose bytes are checked; quit. Then a restart, a
# load of the saved file, next without a box, a save that gives the same
# bytes, and quit.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
# Menu buttons, at the middle of their labels.
SAVE="504 301" LOAD="594 301" NEXT="504 325" PREVIOUS="594 325" COPY="504 349" PASTE="594 349"
ROTATE="504 373" DELETE="504 397" INSERT="594 397" PREVIEW="594 421" FILL="504 445"
# The yes/no box holds the pointer within x 460 to 624, y 313 to 355.
YES="500 353" NO="590 353"

start_session
expect editor_first_screen

step "tile 1 with the line tool: column 0 in colour 27, row 0 from column 1 to 3 in 100"
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(swatch_x 100)" "$(swatch_y 100)" $RIGHT
press 500 236
drag "$(cell_x 0)" "$(cell_y 0)" "$(cell_x 0)" "$(cell_y 15)"
drag "$(cell_x 1)" "$(cell_y 0)" "$(cell_x 3)" "$(cell_y 0)" $RIGHT
expect suite_bank_tile1

step "copy, then next at the last tile: the yes/no box"
menu $COPY
menu $NEXT
expect suite_bank_next_box

step "yes makes tile 2, paste and rotate give tile 1 turned clockwise"
press $YES
menu $PASTE
menu $ROTATE
expect suite_bank_rotated

step "tile 3 filled with the left colour, tile 4 with the right (right button)"
menu $NEXT
press $YES
menu $FILL
menu $NEXT
press $YES
menu $FILL $RIGHT
expect suite_bank_filled

step "previous, then insert: an empty tile 3 of 5"
menu $PREVIOUS
menu $INSERT
expect suite_bank_inserted

step "delete: its box, and no keeps the tile"
menu $DELETE
expect suite_bank_delete_box
press $NO
expect suite_bank_inserted_no

step "delete again, yes: 4 tiles, tile 3 is the one filled with 27"
menu $DELETE
press $YES
expect suite_bank_deleted

step "browser: tile 11 does not exist, a click there does nothing"
menu $PREVIEW
point 164 4
expect suite_bank_browser_missing plain
press 164 4
point 20 4
expect suite_bank_browser_tile2 plain

step "browser: a click on tile 2 makes it current"
press 20 4
point 300 460
expect suite_bank_picked

step "save as work.til: the name box, then the file"
menu $SAVE
type_keys work.til
expect suite_bank_save_prompt
type_keys "" Return
wait_file WORK.TIL $((438 + 4 * 256))
dump WORK.TIL >"$SCRATCH/dump.txt"
grep -qx "signature Brickadoon 1.0 Files" "$SCRATCH/dump.txt" || fail "signature: $(head -1 "$SCRATCH/dump.txt")"
grep -qx "signature-rest zero" "$SCRATCH/dump.txt" || fail "bytes 20 to 39 are not zero: $(sed -n 2p "$SCRATCH/dump.txt")"
grep -qx "count 4" "$SCRATCH/dump.txt" || fail "$(grep ^count "$SCRATCH/dump.txt"), expected count 4"
diff <(grep ^colour "$SCRATCH/dump.txt") <("$E2E_TOOL_DIR/suite_tiles" palette "$E2E_BUILD_DIR/STAND.PAL") >/dev/null ||
  fail "the saved colours are not those of STAND.PAL"
grid_clear 0; grid_box 0 0 0 15 27; grid_box 1 0 3 0 100
expect_tile WORK.TIL 0 "column 0 in 27, row 0 from column 1 to 3 in 100"
grid_clear 0; grid_box 0 0 15 0 27; grid_box 15 1 15 3 100
expect_tile WORK.TIL 1 "tile 1 turned clockwise"
grid_clear 27
expect_tile WORK.TIL 2 "filled with 27"
grid_clear 100
expect_tile WORK.TIL 3 "filled with 100"

step "save, a name typed, then Esc: nothing is written"
menu $SAVE
type_keys never.til Escape
point 300 460
expect suite_bank_picked
[ ! -e NEVER.TIL ] || fail "Esc at the name box still wrote NEVER.TIL"
[ "$(ls -A)" = WORK.TIL ] || fail "files beside WORK.TIL: $(ls -A)"

step "quit after the save"
quit_editor

step "restart: the first screen"
start_session
expect editor_first_screen

step "load work.til: tile 1 of 4"
menu $LOAD
type_keys work.til Return
expect suite_bank_loaded

step "next within the work: tile 2, no box"
menu $NEXT
point 300 460
expect suite_bank_loaded_next

step "save the loaded work as again.til: the same bytes"
menu $SAVE
type_keys again.til Return
wait_file AGAIN.TIL $((438 + 4 * 256))
cmp -s WORK.TIL AGAIN.TIL || fail "AGAIN.TIL differs from WORK.TIL: $(cmp WORK.TIL AGAIN.TIL 2>&1)"

step "quit after the load"
quit_editor
echo "bank: every step showed its golden frame, the saved bytes are right, quit ended with status 0 twice"
