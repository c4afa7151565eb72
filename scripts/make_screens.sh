#!/usr/bin/env bash
# Screenshots of the editor's screens for docs/USER-GUIDE.md, taken from the
# real window (build/tilesmith) under Xvfb at scale 1, driven by xdotool:
#
#   scripts/make_screens.sh [directory, default docs/screens]
#
# Writes editor.png, menu.png, prompt.png, notice.png, confirm.png,
# threshold.png, rgb-editor.png, map.png, pick.png, pick-grid.png,
# pick-sheet.png and no-hfont.png (640 x 480 each). Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/docs/screens}" && cd "${1:-$here/docs/screens}" && pwd)"
source "$here/tests/e2e/window_lib.sh"
work=$(mktemp -d)  # the editor's current directory
trap 'rm -rf "$work"; cleanup_e2e' EXIT
scale=1

point_at() { xdotool mousemove $((WIN_X + $1 * scale)) $((WIN_Y + $2 * scale)); }
press() { xdotool mousedown "${3:-1}"; sleep 0.1; xdotool mouseup "${3:-1}"; sleep 0.2; }
click_at() { point_at "$1" "$2"; sleep 0.15; press "$@"; }
drag() {  # drag X1 Y1 X2 Y2 with the left button
  point_at "$1" "$2"; sleep 0.15; xdotool mousedown 1; sleep 0.1
  point_at "$3" "$4"; sleep 0.15; xdotool mouseup 1; sleep 0.2
}
shot() { sleep 0.4; import -window root -crop "640x480+${WIN_X}+${WIN_Y}" +repage "$out/$1.png"; }
# menu_click X Y [BUTTON]: opens the menu and presses a button in it.
menu_click() { point_at 560 300; sleep 0.3; point_at "$1" "$2"; sleep 0.3; press "$@"; }

start_xvfb 1024x768x24
cd "$work"
launch "$here/build/tilesmith"
[ "$WIN_W" -eq 640 ] || fail "window is $WIN_W wide, expected scale 1"
sleep 0.5

# A small picture: a filled rectangle, an outline and a few points.
click_at 594 78               # left colour: swatch 77
click_at 558 114 3            # right colour: swatch 113
click_at 520 236              # 점 -> 선
click_at 520 236              # 선 -> 사각
click_at 520 236              # 사각 -> 채운사각
drag 115 115 364 364          # cells (3, 3) to (12, 12)
click_at 520 236 3            # back to 사각
xdotool mousemove $((WIN_X + 90)) $((WIN_Y + 90)); sleep 0.15
xdotool mousedown 3; sleep 0.1; point_at 390 390; sleep 0.15; xdotool mouseup 3; sleep 0.2
click_at 520 236 3            # 선
click_at 520 236 3            # 점
for c in 190 215 240 265 290; do click_at "$c" 240; done
click_at 498 18               # left colour: swatch 0 ... then 27 for the guide's text
click_at 534 42
point_at 250 470
shot editor

point_at 560 300
shot menu

menu_click 504 300            # 저장하기
xdotool type --delay 60 "work.til"
shot prompt
xdotool key Escape; sleep 0.3

menu_click 594 300            # 불러오기
xdotool type --delay 60 "nofile.til"
xdotool key Return
shot notice
point_at 540 360; sleep 0.2; press

menu_click 504 324            # 다음타일 at the last tile asks first
point_at 590 330
shot confirm
click_at 590 360              # 아니오

menu_click 594 372            # RGB 최적화
xdotool type --delay 60 "1"
shot threshold
xdotool key Escape; sleep 0.3

menu_click 594 444            # RGBEDIT on the left colour
xdotool type --delay 60 "20"
shot rgb-editor
xdotool key Escape Escape Escape; sleep 0.3

# The map screen: a second tile, then both laid out on the map.
point_at 250 470; sleep 0.4   # off the menu
xdotool key Next; sleep 0.3
click_at 500 360              # 예: tile 2 is made
click_at 546 54               # left colour: swatch 40
point_at 240 240; sleep 0.15; xdotool key f; sleep 0.2
click_at 558 90 3             # right colour: swatch 89
for c in 65 90 115 140; do click_at "$c" "$c" 3; done
point_at 250 470; sleep 0.2
xdotool key m; sleep 0.3
drag 23 23 327 23             # tile 2 along row 1, columns 1 to 20
drag 23 39 23 343             # and down column 1
xdotool key Prior; sleep 0.2  # tile 1
for r in 3 5 7; do
  for c in 3 5 7 9 11; do click_at $((16 * c + 7)) $((16 * r + 7)); done
  xdotool key r; sleep 0.1
done
xdotool key Next h; sleep 0.2  # tile 2, flipped
drag 71 151 311 311
point_at 200 200
shot map
xdotool key m; sleep 0.3

# A picture of 256 colours made here, for the picture pick.
convert -seed 7 -size 640x480 plasma:fractal -blur 0x2 -colors 256 -type Palette -compress None \
  BMP3:PICTURE.BMP
menu_click 594 468            # Bmp 파일
xdotool type --delay 60 "picture.bmp"
xdotool key Return; sleep 0.5
point_at 300 200
shot pick
click_at 300 200 3            # a right click leaves it

# A sprite sheet larger than the screen: scrolled, snapped to the grid (G),
# then the whole sheet's question (A), answered no, and left.
convert -seed 3 -size 1280x960 plasma:fractal -blur 0x1 -colors 64 SHEET.GIF
menu_click 594 468            # Bmp 파일
xdotool type --delay 60 "sheet.gif"
xdotool key Return; sleep 0.5
point_at 300 200; sleep 0.2
xdotool key Right Right g; sleep 0.3
point_at 221 133
shot pick-grid
xdotool key a; sleep 0.5
point_at 500 340
shot pick-sheet
click_at 600 360              # 아니오: back to the picture
xdotool key g; sleep 0.2      # the snap off again
click_at 300 200 3

kill "$EDITOR_PID"
wait "$EDITOR_PID" 2>/dev/null || true
EDITOR_PID=""

# No Hangul font anywhere: a copy of the program alone in a folder, with
# the palette and the Latin font in the current directory and an empty data
# home, so that the lookup finds no HFONT.FNT (an empty one here would only
# be passed over).
mkdir -p "$work/alone" "$work/data"
cp "$here/build/tilesmith" "$work/alone/"
cp "$here/build/STAND.PAL" "$here/build/EFONT.FNT" .
rm -f HFONT.FNT
XDG_DATA_HOME="$work/data" launch "$work/alone/tilesmith"
sleep 0.5
point_at 320 240
shot no-hfont
kill "$EDITOR_PID"
wait "$EDITOR_PID" 2>/dev/null || true
EDITOR_PID=""

echo "screens written to $out"
