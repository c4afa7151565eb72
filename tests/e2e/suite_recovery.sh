#!/usr/bin/env bash
# Nothing lost on the way out: the real program, started with a tile file
# (W.til) as its argument, paints a cell and is ended by a closed window,
# SIGTERM, SIGHUP and SIGINT in turn; each time a recovery copy exists,
# holds the painted work byte for byte and is named on stderr, and the next
# start names it as the newest. kill -9 six seconds after a change leaves a
# copy with that change, which opens as any tile file. A save and a quit
# leave no copy. An X server that goes away ends the editor, which keeps
# the work too. The window's title follows the work; the window has the
# project's icon.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301"
COPIES=$XDG_STATE_HOME/tilesmith/recovery
ERR=$SCRATCH/stderr
palette=$E2E_BUILD_DIR/STAND.PAL

# W.til: one tile of colour 0 in the colours of STAND.PAL; painted: the same
# with pixel (4, 2) in the right colour 131.
one_tile_file "$palette" '\000' >"$WORK/W.til"
one_tile_file "$palette" '\203' >"$SCRATCH/painted"

paint() { press "$(cell_x 4)" "$(cell_y 2)" $RIGHT; }
# The window's icon is the project's, at 32 x 32: the pixels of the icon
# that the install puts in the theme at that size (ARGB, as the window
# property holds them; a transparent pixel's colour does not count).
expect_icon() {
  local png=$E2E_BUILD_DIR/packaging/icons/32x32/tilesmith.png
  xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^_NET_WM_ICON=//' | tr -d ' ' |
    tr ',' '\n' | awk 'NR > 2 { printf "%.0f\n", ($1 < 16777216) ? 0 : $1 }' >"$SCRATCH/icon.window"
  convert "$png" -depth 8 rgba:- | od -An -tu1 -v | xargs -n4 |
    awk '{ printf "%.0f\n", ($4 == 0) ? 0 : $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$SCRATCH/icon.theme"
  [ "$(wc -l <"$SCRATCH/icon.window")" -eq 1024 ] || fail "the window's icon is not 32 x 32: $(head -c 200 "$SCRATCH/icon.window")"
  cmp -s "$SCRATCH/icon.window" "$SCRATCH/icon.theme" || fail "the window's icon is not the project's 32 x 32 icon"
}
# The copy a stderr line names: "tilesmith: unsaved work kept in PATH; ...".
kept_copy() { sed -n 's/^tilesmith: unsaved work kept in \(.*\); open it with: tilesmith \1$/\1/p' "$ERR"; }
# This run's copies: their names end in the editor's process number.
copies_of() { ls "$COPIES" 2>/dev/null | grep -E -- "-$1-[0-9a-f]{8}\.til\$" || true; }
wait_for_copy_of() {  # PID: waits up to 6 s for a copy of that run
  local i
  for ((i = 0; i < 300; i++)); do
    [ -n "$(copies_of "$1")" ] && return 0
    sleep 0.02
  done
  fail "no recovery copy of run $1 in $COPIES"
}

newest=""
for way in close TERM HUP INT; do
  step "ended by $way: the painted work is kept and named"
  # A script's background job starts with SIGINT ignored, and the editor
  # leaves an ignored signal so; a terminal's Ctrl+C finds it caught.
  run_as=""
  [ "$way" != INT ] || run_as="env --default-signal=INT"
  RUN_AS=$run_as LAUNCH_ERR=$ERR start_session "$WORK/W.til"
  expect_title "W.til - tilesmith"
  [ -n "$newest" ] || expect_icon
  paint
  expect_title "*W.til - tilesmith"
  pid=$EDITOR_PID
  case $way in
    close) "$E2E_TOOL_DIR/close_window" "$WINDOW"; expected=0 ;;
    TERM) kill -TERM "$pid"; expected=143 ;;
    HUP) kill -HUP "$pid"; expected=129 ;;
    INT) kill -INT "$pid"; expected=130 ;;
  esac
  wait_exit "$pid" 5 || fail "still running 5 s after $way"
  EDITOR_PID=""
  [ "$EXIT_STATUS" -eq "$expected" ] || fail "exit status $EXIT_STATUS after $way, expected $expected"
  copy=$(kept_copy)
  [ -n "$copy" ] || fail "stderr names no copy: $(cat "$ERR")"
  [[ $copy == "$COPIES"/W-*-"$pid"-????????.til ]] || fail "the copy is $copy, expected $COPIES/W-...-$pid-XXXXXXXX.til"
  cmp "$copy" "$SCRATCH/painted" || fail "the copy $copy is not the painted work"
  if [ -z "$newest" ]; then
    [ "$(wc -l <"$ERR")" -eq 1 ] || fail "stderr holds more than the copy's line: $(cat "$ERR")"
  else
    # The start named the copy of the run before as the newest.
    [ "$(head -1 "$ERR")" = "tilesmith: unsaved work of an earlier run was kept in $newest; open it with: tilesmith $newest" ] ||
      fail "the start did not name $newest: $(cat "$ERR")"
    [ "$(wc -l <"$ERR")" -eq 2 ] || fail "stderr holds more than the two lines: $(cat "$ERR")"
  fi
  echo "   status $EXIT_STATUS; $(basename "$copy") holds the painted work"
  newest=$copy
done

step "kill -9 six seconds after a change: the copy has the change"
LAUNCH_ERR=$ERR start_session "$WORK/W.til"
paint
sleep 6
pid=$EDITOR_PID
kill -KILL "$pid"
wait_exit "$pid" 5 || fail "still running after kill -9"
EDITOR_PID=""
copy=$COPIES/$(copies_of "$pid")
[ -f "$copy" ] || fail "no copy of run $pid after kill -9"
cmp "$copy" "$SCRATCH/painted" || fail "the copy left by kill -9 is not the painted work"
ls "$COPIES"/.*.tmp >/dev/null 2>&1 && fail "a temporary file was left: $(ls -a "$COPIES")"
echo "   $(basename "$copy") holds the change"

step "the copy opens as a tile file, and stays when nothing changed"
LAUNCH_ERR=$ERR start_session "$copy"
expect_title "$(basename "$copy") - tilesmith"
quit_editor
cmp "$copy" "$SCRATCH/painted" || fail "opening the copy changed it"
[ "$(grep -c 'kept in' "$ERR")" -eq 1 ] || fail "stderr: $(cat "$ERR")"  # only the start's line

step "a save, then quit: no copy of the run is left, none named"
LAUNCH_ERR=$ERR start_session "$WORK/W.til"
pid=$EDITOR_PID
paint
wait_for_copy_of "$pid"
menu $SAVE
type_keys saved.til Return
wait_file "$WORK/SAVED.TIL" 694
expect_title "SAVED.TIL - tilesmith"
for ((i = 0; i < 100; i++)); do [ -z "$(copies_of "$pid")" ] && break; sleep 0.02; done
[ -z "$(copies_of "$pid")" ] || fail "the copy of run $pid is still there after the save"
point 300 400
quit_editor
[ -z "$(copies_of "$pid")" ] || fail "a copy of run $pid is left after the quit"
! grep -q 'unsaved work kept' "$ERR" || fail "a copy was named after a save: $(cat "$ERR")"
cmp "$WORK/SAVED.TIL" "$SCRATCH/painted" || fail "SAVED.TIL is not the painted work"
step "the X server goes with unsaved changes: the editor ends and keeps them"
LAUNCH_ERR=$ERR start_session "$WORK/W.til"
paint
pid=$EDITOR_PID
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
wait_exit "$pid" 5 || fail "the editor still runs 5 s after the X server went"
EDITOR_PID=""
copy=$(kept_copy)
[ -n "$copy" ] || fail "stderr names no copy: $(cat "$ERR")"
cmp "$copy" "$SCRATCH/painted" || fail "the copy $copy is not the painted work"
echo "   status $EXIT_STATUS (the window system's); $(basename "$copy") holds the painted work"
echo "recovery: kept on close, SIGTERM, SIGHUP, SIGINT, kill -9 and a lost X server; none after a save"
