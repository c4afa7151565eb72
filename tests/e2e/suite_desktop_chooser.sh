#!/usr/bin/env bash
# The desktop's file chooser in the window, with the real pieces: a session
# bus, xdg-desktop-portal and its GTK backend on the test's X server, the
# GTK chooser answered with the keyboard (Ctrl+L, a path, Enter).
#
# Ctrl+O opens the chooser over the window (its parent), in the language of
# the interface; while it is open the editor goes on drawing; the path typed
# loads that work, whose name (case and space kept) the title shows.
# Escape in the chooser, and Esc in the editor's window, change nothing.
# Ctrl+Shift+S into another folder writes the work there and the title
# follows; Ctrl+S then writes back to that path. Ctrl+I shows the picture
# chosen in the pick screen. The list of recent files names both works.
# Then a session whose bus has no portal, and one with no bus: each key
# shows the name box, told once on stderr.
source "$(dirname "$0")/suite_lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
FILE_SIZE=$((438 + 256))

key() {
  xdo key "$@"
  let_run
}

start_xvfb 1024x768x24
start_session_bus portal
FAR=$SCRATCH/far\ away/Level\ One
mkdir -p "$FAR" "$SCRATCH/Saved Here"
one_tile_file "$E2E_BUILD_DIR/STAND.PAL" '\203' >"$FAR/Forest Tiles.til"
convert -size 640x480 xc:'#2040C0' -fill '#F0E010' -draw 'rectangle 100,100 299,199' PNG24:"$SCRATCH/Sheet.png"
LAUNCH_ERR=$SCRATCH/stderr
start_session
expect editor_first_screen

step "Ctrl+O: the chooser, titled in the interface's language, over the editor's window"
key ctrl+o
wait_for_chooser
[ "$(xdo getwindowname "$CHOOSER")" = "타일 파일 열기" ] || fail "the chooser is titled '$(xdo getwindowname "$CHOOSER")'"
xprop -id "$CHOOSER" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$WINDOW")" ||
  fail "the chooser is not the window's: $(xprop -id "$CHOOSER" WM_TRANSIENT_FOR)"

step "while it is open the editor's turns go on, a frame a refresh"
expect_turns_going_on
still_running "while the chooser was open"

step "Escape in the chooser: nothing changes"
xdo windowfocus --sync "$CHOOSER"
xdo key Escape
wait_chooser_gone
expect editor_first_screen
expect_title "untitled - tilesmith"

step "Esc in the editor's window closes the chooser"
xdo windowfocus --sync "$WINDOW"
key ctrl+o
wait_for_chooser
xdo windowfocus --sync "$WINDOW"
key Escape
wait_chooser_gone
expect_title "untitled - tilesmith"

step "Ctrl+O again, a path typed: that work is loaded and named in the title"
xdo windowfocus --sync "$WINDOW"
key ctrl+o
answer_chooser "$FAR/Forest Tiles.til"
expect_title "Forest Tiles.til - tilesmith"

step "Ctrl+Shift+S into another folder: written there, the title follows"
xdo windowfocus --sync "$WINDOW"
key ctrl+shift+s
answer_chooser "$SCRATCH/Saved Here/Copy Of Forest.TIL"
wait_file "$SCRATCH/Saved Here/Copy Of Forest.TIL" $FILE_SIZE
cmp "$FAR/Forest Tiles.til" "$SCRATCH/Saved Here/Copy Of Forest.TIL" || fail "the copy is not the work"
expect_title "Copy Of Forest.TIL - tilesmith"

step "a cell painted, Ctrl+S: written back to the chosen path"
press "$(swatch_x 27)" "$(swatch_y 27)"
press "$(cell_x 5)" "$(cell_y 6)"
expect_title "*Copy Of Forest.TIL - tilesmith"
point 300 460
key ctrl+s
expect_title "Copy Of Forest.TIL - tilesmith"
grep -q . <<<"$(dump "$SCRATCH/Saved Here/Copy Of Forest.TIL")" || fail "the copy cannot be read"
[ "$(od -An -tu1 -j $((438 + 5 * 16 + 6)) -N1 "$SCRATCH/Saved Here/Copy Of Forest.TIL" | xargs)" = 27 ] ||
  fail "Ctrl+S did not write the painted cell to the chosen path"
cmp -s "$FAR/Forest Tiles.til" <(one_tile_file "$E2E_BUILD_DIR/STAND.PAL" '\203') || fail "the first file was written"

step "Ctrl+I: the picture chosen fills the pick screen; a right click leaves it"
point 400 400
capture_seen before_picture
key ctrl+i
answer_chooser "$SCRATCH/Sheet.png"
shoot
yellow=$(convert "$SHOT" -crop "1x1+$((WIN_X + 150))+$((WIN_Y + 150))" +repage -depth 8 rgb:- | od -An -tu1 | xargs)
blue=$(convert "$SHOT" -crop "1x1+$((WIN_X + 500))+$((WIN_Y + 440))" +repage -depth 8 rgb:- | od -An -tu1 | xargs)
[ "$yellow" = "243 227 16" ] && [ "$blue" = "32 65 195" ] || fail "the pick screen shows $yellow and $blue"
press 400 400 3
expect_seen before_picture

step "the list of recent files names both works, with the tile file's type"
xbel=$XDG_DATA_HOME/recently-used.xbel
for f in "far%20away/Level%20One/Forest%20Tiles.til" "Saved%20Here/Copy%20Of%20Forest.TIL"; do
  grep -q "href=\"file://$(echo "$SCRATCH" | sed 's/ /%20/g')/$f\"" "$xbel" || fail "$xbel lacks $f: $(cat "$xbel")"
done
[ "$(grep -c 'mime:mime-type type="application/x-tilesmith-tiles"' "$xbel")" = 2 ] || fail "types: $(cat "$xbel")"
grep -q 'bookmark:application name="tilesmith" exec="&apos;tilesmith %u&apos;"' "$xbel" || fail "no application: $(cat "$xbel")"
quit_editor
! grep -q 'file chooser' "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"

step "a bus without a portal: Ctrl+O shows the name box, told on stderr once"
start_session_bus bare
start_session
key ctrl+o
expect suite_desktop_name_box
key Escape
key ctrl+shift+s
expect suite_desktop_name_box
key Escape
quit_editor
[ "$(grep -c 'no file chooser on this desktop' "$SCRATCH/stderr")" = 1 ] || fail "stderr: $(cat "$SCRATCH/stderr")"
grep -q 'ServiceUnknown\|org.freedesktop.portal.Desktop' "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"

step "no bus at all: Ctrl+I shows the name box"
cleanup_desktop
export DBUS_SESSION_BUS_ADDRESS=unix:path=$SCRATCH/no-bus
start_session
key ctrl+i
expect suite_desktop_name_box
key Escape
quit_editor
grep -q 'no file chooser on this desktop (no session bus' "$SCRATCH/stderr" || fail "stderr: $(cat "$SCRATCH/stderr")"
echo "desktop chooser: open, save as, Ctrl+S back, picture, cancel and Esc, recent files; the name box without a portal"
