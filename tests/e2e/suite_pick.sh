#!/usr/bin/env bash
# The pick screen's keys in the real program, on GIF sheets that Pillow made
# (read through SDL2_image): the original BMP pick screen as it always was
# until a key; the arrows scrolling a picture of 1000 x 700, the piece taken
# where it shows; G snapping to the grid and staying for the next pick; K
# keeping my colours; A taking the whole sheet after the question, and
# Shift+A laying it into the map as well. Each
# taking is saved and checked against the editor's own reader and
# allocation (tests/e2e/pick_pictures.cpp), then undone by one Ctrl+Z, which
# saves the work as it was before, byte for byte.
source "$(dirname "$0")/suite_lib.sh"
SAVE="504 301" BMP="594 469" YES="500 353"
REST="300 460"
check="$E2E_TOOL_DIR/pick_pictures"
stand="$E2E_BUILD_DIR/STAND.PAL"
"$E2E_TOOL_DIR/import_pictures" make "$stand" "$WORK" || fail "could not make the BMP"
read -r bmp_x bmp_y < <("$E2E_TOOL_DIR/import_pictures" where bmp)
/usr/bin/python3 - "$WORK" <<'EOF' || fail "Pillow could not make the sheets"
import sys
from PIL import Image
def sheet(w, h, name):
    im = Image.new('P', (w, h))
    # 250 colours with low bits set, and 254 for the snapped square.
    im.putpalette([v for i in range(256) for v in (i * 37 % 256 | 1, (255 - i * 11) % 256 | 2, i * 5 % 256 | 3)])
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = (x // 3 + y // 5 * 7 + x // 16 * 11) % 250 + 1
    im.save(sys.argv[1] + '/' + name)
sheet(1000, 700, 'SHEET.GIF')
sheet(64, 48, 'SMALL.GIF')
EOF

count=1  # the work's tiles, for the size of each save
save_as() {
  menu $SAVE
  type_keys "$1" Return
  wait_file "$1" $((438 + 256 * count))
  point $REST
}
# undo NAME BEFORE: Ctrl+Z in the editor, then the work saved as NAME is BEFORE's.
undo() {
  type_keys "" ctrl+z
  let_run
  count=$3
  save_as "$1"
  cmp "$1" "$2" || fail "one Ctrl+Z did not give the work as it was ($1 is not $2)"
}
# shot ARGS...: the window shows what pick_pictures shot checks, within 10 s.
shows() {
  local i
  for ((i = 0; i < 50; i++)); do
    shoot
    "$check" "$@" 2>"$SCRATCH/why" && return 0
    sleep 0.2
  done
  cat "$SCRATCH/why" >&2
  mkdir -p "$FAILURES"
  convert "$SHOT" -crop "$((640 * SCALE))x$((480 * SCALE))+$WIN_X+$WIN_Y" "$FAILURES/seen.png" 2>/dev/null || true
  echo "seen: $FAILURES/seen.png" >&2
  return 1
}

start_session
expect editor_first_screen

step "the original layout's pick screen is the original's"
menu $BMP
type_keys pic.bmp Return
point "$bmp_x" "$bmp_y"
expect suite_import_bmp_pick plain
press "$bmp_x" "$bmp_y" 3
point $REST
save_as B0.TIL

step "a GIF of 1000 x 700: its upper left as the screen is, before a key"
menu $BMP
type_keys sheet.gif Return
point 100 100
shows shot "$SHOT" "$WIN_X" "$WIN_Y" SHEET.GIF 0 0 100 100 0 || fail "the picture's upper left is not shown"

step "scrolled 32 right and to the bottom (Shift+Down), the piece taken where it shows"
type_keys "" Right Right shift+Down
shows shot "$SHOT" "$WIN_X" "$WIN_Y" SHEET.GIF 32 220 100 100 1 || fail "the view did not scroll to (32, 220)"
press 100 100
point $REST
save_as S1.TIL
"$check" piece B0.TIL S1.TIL SHEET.GIF 132 320 0 alloc || fail "the piece is not the picture's at (132, 320)"
undo U1.TIL B0.TIL 1

step "G: the square around the cell under the pointer, the cell taken"
menu $BMP
type_keys sheet.gif Return
point 37 21
type_keys "" g
shows square "$SHOT" "$WIN_X" "$WIN_Y" SHEET.GIF 31 15 || fail "no square around cell (2, 1)"
press 37 21
point $REST
save_as S2.TIL
"$check" piece B0.TIL S2.TIL SHEET.GIF 32 16 0 alloc || fail "the piece is not cell (2, 1)"
undo U2.TIL B0.TIL 1

step "the next pick opens snapped; G again frees the square"
menu $BMP
type_keys sheet.gif Return
point 70 40
shows square "$SHOT" "$WIN_X" "$WIN_Y" SHEET.GIF 63 31 || fail "the snap was not kept"
type_keys "" g
point 5 5
shows shot "$SHOT" "$WIN_X" "$WIN_Y" SHEET.GIF 0 0 5 5 1 || fail "the square did not go"
press 5 5 3
point $REST

step "K: the piece in the nearest tile colours, no colour changed"
menu $BMP
type_keys sheet.gif Return
point 200 150
type_keys "" k
let_run
press 200 150
point $REST
save_as S3.TIL
"$check" piece B0.TIL S3.TIL SHEET.GIF 200 150 0 nearest || fail "the piece did not keep my colours"
undo U3.TIL B0.TIL 1

step "A: the question, then the whole sheet as twelve new tiles"
menu $BMP
type_keys small.gif Return
point 30 30
type_keys "" a
let_run
press $YES
point $REST
count=13
save_as S4.TIL
"$check" sheet B0.TIL S4.TIL SMALL.GIF || fail "the sheet was not taken"
undo U4.TIL B0.TIL 1

step "Shift+A: the same twelve tiles, laid into the map where the map screen looks"
menu $BMP
type_keys small.gif Return
point 30 30
type_keys "" shift+a
let_run
press $YES
point $REST
count=13
save_as S5.TIL
"$check" sheet B0.TIL S5.TIL SMALL.GIF || fail "the sheet was not taken"
# The map screen was never opened: its view is at the map's corner, and
# the sheet's 4 x 3 cells are tiles 1 to 12 in order.
expected_map=$(echo "size 64 64"
  for r in 0 1 2; do for c in 0 1 2 3; do echo "cell $c $r $((1 + 4 * r + c)) 000"; done; done
  echo "bytes 8216 expected 8216")
[ "$("$E2E_TOOL_DIR/suite_tiles" map S5.MAP)" = "$expected_map" ] ||
  fail "the map is not the sheet laid at its corner: $("$E2E_TOOL_DIR/suite_tiles" map S5.MAP 2>&1 | head -5)"
undo U5.TIL B0.TIL 1
[ ! -e U5.MAP ] || fail "one Ctrl+Z left the map with cells (U5.MAP was written)"

step "quit"
quit_editor
echo "pick: the original screen kept; scrolling, G, K, A and Shift+A each did what they say and went with one Ctrl+Z"
