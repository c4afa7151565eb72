#!/usr/bin/env bash
# One editor session through the painting tools: the start-up screen, both
# colours picked from the swatches, then point, line, rectangle, filled
# rectangle and colour pick, each reached through the mode button (left
# click forward, right click back, wrapping round), and quit.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3  # xdotool's right button
MODE_X=500 MODE_Y=236

start_session

step "start-up screen"
expect editor_first_screen

step "left colour 27 and right colour 100 from the swatches"
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(swatch_x 100)" "$(swatch_y 100)" $RIGHT
expect suite_tools_colours

step "point: cell (1, 1) with the left button, (2, 1) with the right"
press "$(cell_x 1)" "$(cell_y 1)"
press "$(cell_x 2)" "$(cell_y 1)" $RIGHT
expect suite_tools_point

step "line: a row and a column; a slanted drag paints nothing"
press $MODE_X $MODE_Y
drag "$(cell_x 0)" "$(cell_y 4)" "$(cell_x 6)" "$(cell_y 4)"
drag "$(cell_x 8)" "$(cell_y 2)" "$(cell_x 8)" "$(cell_y 7)" $RIGHT
drag "$(cell_x 10)" "$(cell_y 2)" "$(cell_x 12)" "$(cell_y 4)"
expect suite_tools_line

step "rectangle: an outline, and one released right of the canvas ends on column 15"
press $MODE_X $MODE_Y
drag "$(cell_x 2)" "$(cell_y 8)" "$(cell_x 6)" "$(cell_y 12)"
drag "$(cell_x 12)" "$(cell_y 1)" 470 "$(cell_y 3)" $RIGHT
expect suite_tools_rectangle

step "filled rectangle with either button"
press $MODE_X $MODE_Y
drag "$(cell_x 13)" "$(cell_y 13)" "$(cell_x 9)" "$(cell_y 9)" $RIGHT
drag "$(cell_x 0)" "$(cell_y 14)" "$(cell_x 3)" "$(cell_y 15)"
expect suite_tools_filled

step "colour pick: left takes 100 from cell (8, 2), right takes 0 from cell (0, 0)"
press $MODE_X $MODE_Y
press "$(cell_x 8)" "$(cell_y 2)"
press "$(cell_x 0)" "$(cell_y 0)" $RIGHT
expect suite_tools_pick

step "mode button: right click steps back to filled rectangle"
press $MODE_X $MODE_Y $RIGHT
expect suite_tools_mode_back

step "mode button: two left clicks wrap round to point, which paints cell (15, 15)"
press $MODE_X $MODE_Y
press $MODE_X $MODE_Y
press "$(cell_x 15)" "$(cell_y 15)"
expect suite_tools_wrapped

step "quit"
quit_editor
echo "tools: every step showed its golden frame; quit ended with status 0"
