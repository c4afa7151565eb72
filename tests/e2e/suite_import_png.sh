#!/usr/bin/env bash
# PNG pictures through the picture commands of the real program. One editor
# takes a piece of a BMP picture; a second one, started afresh, is given an
# 8-bit palette PNG of the same pixels and palette under the same command:
# its pick screen and its taken screen are those of the BMP, pixel for pixel,
# and the saved tile file is the same byte for byte. The second editor then
# takes a piece of a true-colour PNG larger than the screen through the
# other command: its upper-left 640 x 480 shown in its colours, the piece
# saved in its 8-bit colours with its clear pixels as index 0. The pictures
# and the checks come from tests/e2e/png_pictures.cpp.
source "$(dirname "$0")/suite_lib.sh"
PCX="504 469" BMP="594 469" SAVE="504 301"
pictures="$E2E_TOOL_DIR/png_pictures"
stand="$E2E_BUILD_DIR/STAND.PAL"
"$pictures" make "$stand" "$WORK" || fail "could not make the pictures"
read -r pal_x pal_y < <("$pictures" where pal)
read -r rgb_x rgb_y < <("$pictures" where rgb)

# capture NAME: the screen once it stands still, kept as it is: a picture,
# without the editor's credits line (capture_seen is for those).
capture() {
  local out="$SCRATCH/$1.png" i
  for ((i = 0; i < 50; i++)); do
    shoot
    compare capture "$SHOT" "$out" "$WIN_X" "$WIN_Y" "$SCALE" plain || fail "cannot capture $1"
    sleep 0.2
    shoot
    compare "$SHOT" "$out" "$WIN_X" "$WIN_Y" "$SCALE" plain 2>/dev/null && return 0
  done
  fail "the screen did not stand still for $1"
}

# show BUTTON_X BUTTON_Y NAME X Y: a picture command, the name, the square on (X, Y).
show() {
  menu $1 $2
  type_keys "$3" Return
  point "$4" "$5"
}

start_session
step "Bmp 파일 with the BMP: shown, the piece taken, saved"
show $BMP pic.bmp "$pal_x" "$pal_y"
capture bmp_pick
press "$pal_x" "$pal_y"
point 300 460
capture_seen bmp_taken
menu $SAVE
type_keys a.til Return
wait_file A.TIL 694
"$pictures" check "$stand" A.TIL pal 1 || fail "A.TIL does not hold the BMP piece"
quit_editor

start_session
step "Bmp 파일 with the palette PNG: the BMP's screens, the same file"
show $BMP pal.png "$pal_x" "$pal_y"
expect_frame "$SCRATCH/bmp_pick.png" bmp_pick plain
press "$pal_x" "$pal_y"
point 300 460
expect_seen bmp_taken
menu $SAVE
type_keys b.til Return
wait_file B.TIL 694
cmp A.TIL B.TIL || fail "the PNG's piece was saved otherwise than the BMP's"

step "Pcx 파일 with a true-colour PNG larger than the screen: its colours shown"
show $PCX rgb.png "$rgb_x" "$rgb_y"
ok=""
for ((i = 0; i < 50; i++)); do
  shoot
  if "$pictures" shot "$SHOT" "$WIN_X" "$WIN_Y" "$stand" 2>"$SCRATCH/why"; then ok=1; break; fi
  sleep 0.2
done
[ -n "$ok" ] || { cat "$SCRATCH/why" >&2; fail "the true-colour picture is not shown in its colours"; }

step "the piece taken in its true colours and saved; colours 5 on, as 1 to 4 are the tile's own"
press "$rgb_x" "$rgb_y"
point 300 460
menu $SAVE
type_keys c.til Return
wait_file C.TIL 694
"$pictures" check "$stand" C.TIL rgb 5 || fail "C.TIL does not hold the true-colour piece"

step "quit"
quit_editor
echo "import png: the palette PNG shown and taken as its BMP, the true-colour PNG shown and taken in its colours"
