#!/usr/bin/env bash
# The desktop around the window tests' editor, over tests/e2e/suite_lib.sh:
# a session bus of the test's own, with the freedesktop portal and its GTK
# backend on the test's Xvfb (started by the bus when first asked, as on a
# desktop), and the GTK file chooser answered as a user would, with the
# keyboard.
#
#   source tests/e2e/suite_lib.sh
#   source tests/e2e/desktop_lib.sh
#   start_xvfb ...; start_session_bus portal     # or: start_session_bus bare
#   answer_chooser /some/path                    # Ctrl+L, the path, Enter
#
# KEEP_SCRATCH=DIR keeps a copy of the suite's scratch folder (the editor's
# stderr among it) in DIR when the suite ends, to look at after a failure.

BUS_PID=""
CHOOSER=""

cleanup_desktop() {
  [ -z "$BUS_PID" ] || kill "$BUS_PID" 2>/dev/null || true
  BUS_PID=""
}

# start_session_bus portal|bare: a dbus-daemon for the session; `portal`
# finds the installed services (xdg-desktop-portal, xdg-desktop-portal-gtk),
# `bare` none, as a session without a portal. Sets DBUS_SESSION_BUS_ADDRESS.
start_session_bus() {
  cleanup_desktop
  local config=$SCRATCH/bus-$1.conf fifo=$SCRATCH/bus-address
  {
    echo '<busconfig><type>session</type><keep_umask/><listen>unix:tmpdir=/tmp</listen>'
    [ "$1" = portal ] && echo '<standard_session_servicedirs/>'
    echo '<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy></busconfig>'
  } >"$config"
  # The portal picks its GTK backend for a GNOME session; GTK asks for no
  # accessibility bus.
  export XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 GTK_A11Y=none GDK_BACKEND=x11
  export XDG_RUNTIME_DIR=$E2E_STATE_HOME/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  rm -f "$fifo"
  mkfifo "$fifo"
  dbus-daemon --config-file="$config" --nofork --print-address=3 3>"$fifo" >/dev/null 2>&1 &
  BUS_PID=$!
  read -r -t 10 DBUS_SESSION_BUS_ADDRESS <"$fifo" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS
}

# The editor's turns go on, a frame a refresh: it sleeps at least 30 times
# in a second (suite_lib.sh's editor_status counts its sleeps).
expect_turns_going_on() {
  local before
  editor_status
  before=$SWITCHES
  sleep 1
  editor_status
  [ $((SWITCHES - before)) -ge 30 ] || fail "the editor slept only $((SWITCHES - before)) times in a second"
}

# The chooser's window: the visible window of the GTK backend (up to 20 s:
# the bus starts the portal and its backend at the first request). Sets CHOOSER.
wait_for_chooser() {
  local i
  CHOOSER=""
  for ((i = 0; i < 400; i++)); do
    CHOOSER=$(xdotool search --onlyvisible --classname xdg-desktop-portal-gtk 2>/dev/null | tail -1) || true
    [ -n "$CHOOSER" ] && return 0
    still_running "while waiting for the file chooser"
    sleep 0.05
  done
  fail "no file chooser within 20 s"
}

# Waits up to 10 s for the chooser's window to go; the screen is kept in
# the failures' folder when it does not.
wait_chooser_gone() {
  local i
  for ((i = 0; i < 200; i++)); do
    xdotool search --onlyvisible --classname xdg-desktop-portal-gtk >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  mkdir -p "$FAILURES"
  import -window root "$FAILURES/chooser.png" 2>/dev/null || true
  fail "the file chooser is still open (the screen: $FAILURES/chooser.png)"
}

# answer_chooser PATH: in the chooser, the location typed (Ctrl+L, the
# path, Enter), as a user who knows where the file is.
answer_chooser() {
  wait_for_chooser
  xdo windowfocus --sync "$CHOOSER"
  sleep 0.5
  xdo key ctrl+l
  sleep 0.5
  xdo key ctrl+a
  xdo type --delay 20 "$1"
  sleep 0.8
  xdo key Return
  wait_chooser_gone
  let_run
}

trap 'cleanup_desktop; [ -z "${KEEP_SCRATCH:-}" ] || cp -r "$SCRATCH" "$KEEP_SCRATCH"; rm -rf "$WORK" "$SCRATCH"; cleanup_e2e' EXIT
