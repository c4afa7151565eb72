#!/usr/bin/env bash
# The file chooser's faults, with a portal of the tests' own on a session
# bus (tests/e2e/fake_portal.py, python3-dbus): one that never answers the
# call, one that answers with an error, one with no FileChooser at all.
#
# Never answered: the window lives on (the editor's turns go on), nothing
# changes, and Esc in the window gives the request up, closing it on the
# portal; the next key asks again. An error: one line on stderr, nothing
# changed, no name box. No FileChooser: the name box, told once.
source "$(dirname "$0")/suite_lib.sh"
source "$(dirname "$0")/desktop_lib.sh"
FAKE_PORTAL="$(cd "$(dirname "$0")" && pwd)/fake_portal.py"
PORTAL_PID=""
LAUNCH_ERR=$SCRATCH/stderr
PORTAL_LOG=$SCRATCH/portal.log

key() {
  xdo key "$@"
  let_run
}
# fake_portal MODE: the portal of tests/e2e/fake_portal.py on the bus, once it
# owns its name.
fake_portal() {
  [ -z "$PORTAL_PID" ] || kill "$PORTAL_PID" 2>/dev/null || true
  : >"$PORTAL_LOG"
  /usr/bin/python3 "$FAKE_PORTAL" "$1" >"$PORTAL_LOG" 2>"$SCRATCH/portal.err" &
  PORTAL_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    grep -q '^ready$' "$PORTAL_LOG" && return 0
    sleep 0.05
  done
  fail "the fake portal did not start: $(cat "$SCRATCH/portal.err")"
}
# portal_said PATTERN: waits up to 3 s for a line of the portal's log.
portal_said() {
  local i
  for ((i = 0; i < 150; i++)); do
    grep -qE "$1" "$PORTAL_LOG" && return 0
    sleep 0.02
  done
  fail "the portal's log lacks /$1/: $(cat "$PORTAL_LOG")"
}
trap '[ -z "$PORTAL_PID" ] || kill "$PORTAL_PID" 2>/dev/null; cleanup_desktop; rm -rf "$WORK" "$SCRATCH"; cleanup_e2e' EXIT

start_xvfb 1024x768x24
start_session_bus bare

step "a portal that never answers: the call has the window as its parent"
fake_portal silent
start_session
key ctrl+o
portal_said "^OpenFile x11:$(printf '%x' "$WINDOW") "

step "the editor's turns go on while nothing answers"
expect_turns_going_on
expect editor_first_screen

step "Esc gives the request up and closes it on the portal; the next key asks again"
key Escape
portal_said "^Close /org/freedesktop/portal/desktop/request/[0-9_]+/tilesmith_[0-9]+_1$"
key ctrl+shift+s
portal_said "^SaveFile "
key Escape
portal_said "_2$"
expect editor_first_screen
expect_title "untitled - tilesmith"
quit_editor
[ ! -s "$SCRATCH/stderr" ] || fail "stderr: $(cat "$SCRATCH/stderr")"

step "a portal that answers with an error: one line on stderr, nothing changed"
fake_portal error
start_session
key ctrl+o
portal_said "^OpenFile "
expect editor_first_screen
quit_editor
[ "$(wc -l <"$SCRATCH/stderr")" -eq 1 ] &&
  grep -q "the desktop's file chooser failed: the portal answered: the fake portal fails" "$SCRATCH/stderr" ||
  fail "stderr: $(cat "$SCRATCH/stderr")"

step "a portal without a FileChooser: the name box, told once"
fake_portal nothing
start_session
key ctrl+o
expect suite_desktop_name_box
key Escape
key ctrl+o
expect suite_desktop_name_box
key Escape
quit_editor
[ "$(grep -c 'no file chooser on this desktop (the portal answered' "$SCRATCH/stderr")" -eq 1 ] ||
  fail "stderr: $(cat "$SCRATCH/stderr")"
echo "portal faults: never answered and given up, an error, no FileChooser"
