#!/usr/bin/env bash
# One editor session through the picture import: a BMP picture shown in its
# own colours with the square cursor, a piece picked into the tile and saved;
# a PCX picture left with the right button (nothing changes), then picked
# into the same tile and saved. The pictures and the check of the saved
# files come from tests/e2e/import_pictures.cpp.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301" PCX="504 469" BMP="594 469"
pictures="$E2E_TOOL_DIR/import_pictures"
stand="$E2E_BUILD_DIR/STAND.PAL"
"$pictures" make "$stand" "$WORK" || fail "could not make the pictures"
read -r bmp_x bmp_y < <("$pictures" where bmp)
read -r pcx_x pcx_y < <("$pictures" where pcx)

start_session
expect editor_first_screen

step "Bmp: the picture in its colours, the square on its piece"
menu $BMP
type_keys pic.bmp Return
point "$bmp_x" "$bmp_y"
expect suite_import_bmp_pick plain

step "Bmp: the piece taken into tile 1"
press "$bmp_x" "$bmp_y"
point 300 460
expect suite_import_bmp_taken

step "save the BMP piece: colours 1 to 4, the tile of their indices"
menu $SAVE
type_keys a.til Return
wait_file A.TIL 694
"$pictures" check "$stand" A.TIL bmp 1 || fail "A.TIL does not hold the BMP piece"

step "Pcx: the picture, then the right button leaves it; tile and colours as they were"
menu $PCX
type_keys pic.pcx Return
point "$pcx_x" "$pcx_y"
expect suite_import_pcx_pick plain
press "$pcx_x" "$pcx_y" $RIGHT
point 300 460
expect suite_import_bmp_taken

step "Pcx: the piece taken into tile 1"
menu $PCX
type_keys pic.pcx Return
point "$pcx_x" "$pcx_y"
expect suite_import_pcx_pick plain
press "$pcx_x" "$pcx_y"
point 300 460
expect suite_import_pcx_taken

step "save the PCX piece: colours 5 to 8, since 1 to 4 were in use by the tile"
menu $SAVE
type_keys b.til Return
wait_file B.TIL 694
"$pictures" check "$stand" B.TIL pcx 5 || fail "B.TIL does not hold the PCX piece"

step "quit"
quit_editor
echo "import: both pictures shown and picked, the cancel changed nothing, the saved pieces are right"
