#!/usr/bin/env bash
# The real program under Xvfb takes a piece of a BMP and then of a PCX
# picture (both made here) into the current tile, saving the work after
# each; the saved tile files hold the pieces' indices and colours.
source "$(dirname "$0")/window_lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"; cleanup_e2e' EXIT
tool="$E2E_TOOL_DIR/import_pictures"
stand="$E2E_BUILD_DIR/STAND.PAL"
"$tool" make "$stand" "$work" || fail "could not make the pictures"

start_xvfb 1024x768x24  # scale 1: editor pixel (x, y) is window pixel (x, y)
cd "$work"
launch "$E2E_BUILD_DIR/tilesmith"
[ "$WIN_W" -eq 640 ] || fail "window ${WIN_W} pixels wide, expected scale 1"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true

# The program polls the pointer and the buttons once a frame: every move and
# every button change is held long enough to be seen.
point() {
  xdotool mousemove $((WIN_X + $1)) $((WIN_Y + $2))
  sleep 0.2
}
press() {
  point "$1" "$2"
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}
type_name() {
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 0.5
}
wait_for_file() {
  local i
  for ((i = 0; i < 50; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 was not saved"
}

# take KIND BUTTON_X: the menu's picture button, the name, a click on the piece.
take() {
  local x y
  read -r x y < <("$tool" where "$1")
  press "$2" 461                    # "Pcx 파일" (504) or "Bmp 파일" (594), row 9
  type_name "pic.$1"                # typed in lower case, opened as PIC.BMP / PIC.PCX
  point "$x" "$y"
  press "$x" "$y"
}
save_as() {
  press 504 293                     # "저장하기"
  type_name "$1"
  wait_for_file "$work/$1"
}

take bmp 594
save_as A.TIL
take pcx 504
save_as B.TIL
press 594 245                       # "끝내기"
wait_exit "$EDITOR_PID" 5 || fail "the editor did not end after the quit command"
EDITOR_PID=""

# The BMP piece took the free entries 1 to 4. Those stay in use by the tile
# itself when the PCX piece replaces it, so the PCX piece takes 5 to 8.
"$tool" check "$stand" "$work/A.TIL" bmp 1 || fail "the BMP piece was not saved as expected"
"$tool" check "$stand" "$work/B.TIL" pcx 5 || fail "the PCX piece was not saved as expected"
echo "import: BMP and PCX pieces saved with their indices and colours"
