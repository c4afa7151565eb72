#!/usr/bin/env bash
# One editor session through the screens and colour commands of the menu:
# help (ended with the right button) and credits (left), RGBEDIT on the left
# and on the right colour with typed numbers, RGB optimisation with its
# threshold box, shadow, a save whose colours and pixels are checked, and
# new work, which brings back the standard colours, an empty tile and the
# point tool.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
# Menu buttons, at the middle of their labels.
SAVE="504 301" HELP="504 253" CREDITS="504 277" NEW_WORK="594 277" OPTIMISE="594 373" SHADOW="504 421" RGBEDIT="594 445"

start_session
expect editor_first_screen

# Both screens put the pointer at (460, 240) on their way out, wherever the
# click that ended them was.
step "help screen, all four lines; the right button ends it"
menu $HELP
expect suite_screens_help plain
press 100 400 $RIGHT
expect suite_screens_after_help

step "credits screen; the left button ends it"
menu $CREDITS
expect suite_screens_credits plain
press 300 100
expect suite_screens_after_help

# The tile for the colour commands: colours 1, 2, 3, 14 in row 0, 27 and
# 100 in row 2, the left colour 27 and the right 100.
step "paint colours 1, 2, 3, 14, 27 and 100"
column=0
for colour in 1 2 3 14; do
  press "$(swatch_x $colour)" "$(swatch_y $colour)"
  press "$(cell_x $column)" "$(cell_y 0)"
  column=$((column + 1))
done
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(swatch_x 100)" "$(swatch_y 100)" $RIGHT
press "$(cell_x 0)" "$(cell_y 2)"
press "$(cell_x 1)" "$(cell_y 2)" $RIGHT
expect suite_screens_painted

step "RGBEDIT with the left button: 100, nothing, 7 typed for colour 27"
menu $RGBEDIT
type_keys 100 Return
type_keys "" Return
type_keys 7
expect suite_screens_rgbedit_left_typed
type_keys "" Return
expect suite_screens_rgbedit_left_done

step "RGBEDIT with the right button: 300, 0, 999 typed for colour 100"
menu $RGBEDIT $RIGHT
type_keys 300 Return
type_keys 0 Return
type_keys 999
expect suite_screens_rgbedit_right_typed
type_keys "" Return
expect suite_screens_rgbedit_right_done

step "RGB optimisation: threshold box, 25 typed; 2 becomes 1, 3 becomes 2"
menu $OPTIMISE
type_keys 25
expect suite_screens_threshold_typed
type_keys "" Return
point 300 460
expect suite_screens_optimised

step "shadow of the tile"
menu $SHADOW
point 300 460
expect suite_screens_shadowed

# Row 0 held 1, 2, 3, 14: merged to 1, 1, 2, 14 (within 25: 2 of 1, 3 of 2),
# then shadowed to 12, 12, 12, 2; row 2 held 27 (100, 97, 7) and 100 (44,
# 255, 231), shadowed to 3 and 30, the entries nearest to their halves.
step "save: the two edited colours, the merged and shadowed pixels"
menu $SAVE
type_keys colours.til Return
wait_file COLOURS.TIL 694
diff <(dump COLOURS.TIL | grep ^colour) <("$E2E_TOOL_DIR/suite_tiles" palette "$E2E_BUILD_DIR/STAND.PAL") >"$SCRATCH/diff.txt" || true
[ "$(grep '^<' "$SCRATCH/diff.txt")" = "$(printf '< colour 27 100 97 7\n< colour 100 44 255 231')" ] ||
  fail "the saved colours differ from STAND.PAL otherwise than in entries 27 and 100:
$(cat "$SCRATCH/diff.txt")"
grid_clear 0
GRID[0]=12 GRID[1]=12 GRID[2]=12 GRID[3]=2 GRID[32]=3 GRID[33]=30
expect_tile COLOURS.TIL 0 "merged and shadowed"

step "new work after a tool change: standard colours, empty tile, point tool"
press 500 236  # the mode button: line
menu $NEW_WORK
point 320 240  # where the pointer starts: the screen is the first one again
expect editor_first_screen

step "quit"
quit_editor
echo "screens: every step showed its golden frame; quit ended with status 0"
