#!/usr/bin/env bash
# Nothing lost, as users and their systems really behave: the real program
# killed with kill -9 while the menu, the help screen or the name box stays
# open; new work over unsaved changes; two editors of one file in two PID
# namespaces, both process 1, started in the same second; a copy opened and
# saved under a name of one's own; writes killed during their flush (delayed
# by strace) leave temporaries that the next start or save removes.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301"
HELP="490 250"
NEW_WORK="594 277"
ERR=$SCRATCH/stderr
palette=$E2E_BUILD_DIR/STAND.PAL
export XDG_STATE_HOME=$SCRATCH/state
COPIES=$XDG_STATE_HOME/tilesmith/recovery

# PAINTED: a new work with pixel (4, 2) in the right colour 131.
one_tile_file "$palette" '\203' >"$SCRATCH/painted"
paint() { press "$(cell_x 4)" "$(cell_y 2)" $RIGHT; }
# The copy a stderr line names, at once or on the way out.
kept_copy() { sed -n 's/^tilesmith: unsaved work kept in \(.*\); open it with: tilesmith \1$/\1/p' "$ERR" | tail -1; }
copies() { ls "$COPIES" 2>/dev/null | grep -E -- '-[0-9]{8}-[0-9]{6}-[0-9]+-[0-9a-f]{8}\.til$' || true; }
fresh_folder() { rm -rf "$COPIES"; }
kill_editor() {  # kill -9, and the editor is gone
  kill -KILL "$EDITOR_PID"
  wait_exit "$EDITOR_PID" 5 || fail "still running after kill -9"
  EDITOR_PID=""
}
# until_copy_holds FILE SECONDS: a copy with FILE's bytes appears in time.
until_copy_holds() {
  local i c
  for ((i = 0; i < $2 * 50; i++)); do
    for c in $(copies); do cmp -s "$COPIES/$c" "$1" && return 0; done
    sleep 0.02
  done
  fail "no copy holding $(basename "$1") within $2 s; the folder: $(ls -a "$COPIES" 2>&1 | tr '\n' ' ')"
}
# The editor under strace, every fsync delayed 4 s (a flush that a kill can
# catch): its process in EDITOR_PID, strace's in outer, its window found.
start_under_strace() {
  strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=4000000 "$E2E_BUILD_DIR/tilesmith" 2>"$ERR" &
  outer=$!
  EDITOR_PID=$(editor_below $outer)
  local i
  for ((i = 0; i < 200; i++)); do
    WINDOW=$(xdotool search --onlyvisible --pid "$EDITOR_PID" --name 'tilesmith$' 2>/dev/null | head -1) || true
    [ -n "$WINDOW" ] && return 0
    sleep 0.05
  done
  fail "no window under strace"
}
# The descendant of process $1 whose command is tilesmith (behind unshare or strace).
editor_below() {
  local pid=$1 i child
  for ((i = 0; i < 100; i++)); do
    for child in $(ps -o pid= --ppid "$pid"); do
      [ "$(cat "/proc/$child/comm" 2>/dev/null)" = tilesmith ] && { echo "$child"; return 0; }
      local deeper
      deeper=$(ps -o pid= --ppid "$child" | head -1)
      [ -n "$deeper" ] && [ "$(cat "/proc/$deeper/comm" 2>/dev/null)" = tilesmith ] && { echo "$deeper"; return 0; }
    done
    sleep 0.05
  done
  fail "no tilesmith under process $pid"
}

for screen in menu help "name box"; do
  step "kill -9 with the $screen open: the change is in a copy within 6 s, whole"
  fresh_folder
  LAUNCH_ERR=$ERR start_session
  paint
  started=$(now_ms)
  case $screen in
    menu) point 600 420 ;;  # resting on the menu box opens the menu
    help) menu $HELP ;;
    "name box") menu $SAVE ;;
  esac
  until_copy_holds "$SCRATCH/painted" 6
  echo "   a copy $(($(now_ms) - started)) ms after the change"
  still_running "with the $screen open"
  kill_editor
  [ "$(copies | wc -l)" -eq 1 ] || fail "copies after kill -9: $(copies)"
  cmp "$COPIES/$(copies)" "$SCRATCH/painted" || fail "the copy left by kill -9 is not the painted work"
done

step "new work over unsaved changes keeps their copy, named at once and at the next start"
fresh_folder
LAUNCH_ERR=$ERR start_session
paint
menu $NEW_WORK  # at once: no copy was due yet
point 300 400
for ((i = 0; i < 100; i++)); do [ -n "$(kept_copy)" ] && break; sleep 0.02; done
copy=$(kept_copy)
[ -n "$copy" ] || fail "new work named no copy on stderr: $(cat "$ERR")"
expect_title "untitled - tilesmith"
quit_editor
[ "$(wc -l <"$ERR")" -eq 1 ] || fail "stderr holds more than the one line: $(cat "$ERR")"
cmp "$copy" "$SCRATCH/painted" || fail "the copy $copy is not the painted work"
LAUNCH_ERR=$ERR start_session
quit_editor
[ "$(cat "$ERR")" = "tilesmith: unsaved work of an earlier run was kept in $copy; open it with: tilesmith $copy" ] ||
  fail "the next start did not name $copy: $(cat "$ERR")"

step "a copy opened and saved under a name of one's own is retired"
LAUNCH_ERR=$ERR start_session "$copy"
menu $SAVE
type_keys mine.til Return
wait_file "$WORK/MINE.TIL" 694
point 300 400
quit_editor
[ ! -e "$copy" ] || fail "the copy $copy is still there after its work was saved"
cmp "$WORK/MINE.TIL" "$SCRATCH/painted" || fail "MINE.TIL is not the copy's work"
LAUNCH_ERR=$ERR start_session
quit_editor
[ ! -s "$ERR" ] || fail "the next start still names a copy: $(cat "$ERR")"

step "two editors of one file in two PID namespaces, both process 1, in the same second"
if ! unshare -p -f --mount-proc true 2>/dev/null; then
  echo "   (no PID namespaces for this user: skipped)"
else
  fresh_folder
  one_tile_file "$palette" '\000' >"$WORK/W.til"
  cd "$WORK"
  # Started within one second: the stamp in the names is the same.
  while [ $((10#$(date +%N) / 1000000)) -gt 600 ]; do sleep 0.05; done
  unshare -p -f --mount-proc "$E2E_BUILD_DIR/tilesmith" W.til 2>"$SCRATCH/err1" &
  outer1=$!
  unshare -p -f --mount-proc "$E2E_BUILD_DIR/tilesmith" W.til 2>"$SCRATCH/err2" &
  outer2=$!
  pid1=$(editor_below $outer1)
  pid2=$(editor_below $outer2)
  for ((i = 0; i < 200; i++)); do
    mapfile -t windows < <(xdotool search --onlyvisible --name '^W.til - tilesmith$' 2>/dev/null)
    [ ${#windows[@]} -ge 2 ] && break
    sleep 0.05
  done
  [ ${#windows[@]} -eq 2 ] || fail "two windows expected, found ${#windows[@]}"
  # Side by side (the screen is 1024 wide: the second shows its canvas).
  xdo windowmove "${windows[1]}" 700 0
  xdo windowmove "${windows[0]}" 0 0
  # Each paints its own cell: (4, 2) in the first window, (5, 2) in the second.
  one_tile_file "$palette" '\203' >"$SCRATCH/first"
  python3 - "$palette" "$SCRATCH/second" <<'EOF'
import sys
pal = open(sys.argv[1], 'rb').read(396)
tile = bytearray(256)
tile[5 * 16 + 2] = 131
open(sys.argv[2], 'wb').write(b'Brickadoon 1.0 Files' + bytes(20) + b'\x01\x00' + pal + bytes(tile))
EOF
  for w in 0 1; do
    WINDOW=${windows[$w]}
    window_geometry
    EDITOR_PID=$([ $w -eq 0 ] && echo "$pid1" || echo "$pid2")
    xdo windowfocus --sync "$WINDOW" 2>/dev/null || true
    cell=$((4 + w))
    press "$(cell_x $cell)" "$(cell_y 2)" $RIGHT
  done
  until_copy_holds "$SCRATCH/first" 6
  until_copy_holds "$SCRATCH/second" 6
  [ "$(copies | wc -l)" -eq 2 ] || fail "two copies expected: $(copies)"
  # Both are process 1 in their namespaces; the names still differ.
  [ "$(copies | grep -c -- '-1-[0-9a-f]\{8\}\.til$')" -eq 2 ] || fail "the copies are not both of process 1: $(copies)"
  [ "$(copies | sed 's/-[0-9a-f]\{8\}\.til$//' | sort -u | wc -l)" -eq 1 ] ||
    echo "   (the two started in different seconds: $(copies | tr '\n' ' '))"
  # The first saves: its own copy goes, the other editor's stays.
  WINDOW=${windows[0]}
  window_geometry
  EDITOR_PID=$pid1
  xdo windowfocus --sync "$WINDOW" 2>/dev/null || true
  menu $SAVE
  type_keys w.til Return
  point 300 400
  for ((i = 0; i < 100; i++)); do [ "$(copies | wc -l)" -eq 1 ] && break; sleep 0.02; done
  [ "$(copies | wc -l)" -eq 1 ] || fail "after the first editor's save: $(copies)"
  cmp -s "$COPIES/$(copies)" "$SCRATCH/second" || fail "the copy left is not the second editor's work"
  kill -KILL "$pid1" "$pid2"
  wait "$outer1" "$outer2" 2>/dev/null || true
  [ "$(copies | wc -l)" -eq 1 ] && cmp -s "$COPIES/$(copies)" "$SCRATCH/second" ||
    fail "after kill -9 of both: $(copies)"
  EDITOR_PID=""
fi

step "a copy's flush killed (fsync delayed by strace): the next start removes its temporary"
command -v strace >/dev/null || fail "strace is needed (scripts/setup.sh installs it)"
fresh_folder
cd "$WORK"
start_under_strace
window_geometry
paint
for ((i = 0; i < 300; i++)); do ls -a "$COPIES" 2>/dev/null | grep -q '\.tmp$' && break; sleep 0.02; done
ls -a "$COPIES" 2>/dev/null | grep -q '^\..*\.tmp$' || fail "no temporary file while the flush waits"
kill -KILL "$EDITOR_PID"
wait "$outer" 2>/dev/null || true
EDITOR_PID=""
left=$(ls -a "$COPIES" | grep '\.tmp$')
[ -n "$left" ] || fail "the killed flush left no temporary file"
echo "   left behind: $left"
LAUNCH_ERR=$ERR start_session
ls -a "$COPIES" | grep -q '\.tmp$' && fail "the start left the dead temporary: $(ls -a "$COPIES")"
quit_editor

step "a save's flush killed: the next save of that name removes its temporary"
cd "$WORK"
start_under_strace
window_geometry
menu $SAVE
type_keys k.til Return
for ((i = 0; i < 300; i++)); do ls -a "$WORK" | grep -q '^\.K\.TIL\..*\.tmp$' && break; sleep 0.02; done
ls -a "$WORK" | grep -q '^\.K\.TIL\..*\.tmp$' || fail "no temporary file while the save's flush waits: $(ls -a "$WORK")"
kill -KILL "$EDITOR_PID"
wait "$outer" 2>/dev/null || true
EDITOR_PID=""
[ ! -e "$WORK/K.TIL" ] || fail "K.TIL exists although its save was killed before the rename"
LAUNCH_ERR=$ERR start_session
paint
menu $SAVE
type_keys k.til Return
wait_file "$WORK/K.TIL" 694
point 300 400
quit_editor
ls -a "$WORK" | grep -q '\.tmp$' && fail "the save left the dead temporary: $(ls -a "$WORK")"
echo "recovery kills: copies from the menu, help and the name box; replaced work kept; two namespaces; copies retired; dead temporaries removed"
