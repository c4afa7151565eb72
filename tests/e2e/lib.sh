#!/usr/bin/env bash
# Shared pieces of the end-to-end tests: a private Xvfb on a free display,
# the editor started in it, and xdotool to drive it.
#
#   source tests/e2e/lib.sh
#   start_xvfb 1280x1024x24        # sets DISPLAY; stopped on exit
# window_lib.sh builds on it to start the editor and find its window.
set -euo pipefail

E2E_BUILD_DIR="${E2E_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../build" && pwd)}"
XVFB_PID=""
EDITOR_PID=""
# The editor's recovery copies go to a folder of the test's own, never to
# the user's, and no copy of another run is named at start.
E2E_STATE_HOME=$(mktemp -d)
export XDG_STATE_HOME=$E2E_STATE_HOME
# Nor does it keep its window's state or its recent files in the user's
# folders, and it finds no session bus (so no desktop's file chooser) unless
# a test starts one (tests/e2e/desktop_lib.sh).
export XDG_CONFIG_HOME=$E2E_STATE_HOME/config XDG_DATA_HOME=$E2E_STATE_HOME/data
export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_STATE_HOME/no-bus

cleanup_e2e() {
  if [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null; then
    # Ended by SIGTERM, the editor still writes its last recovery copy.
    local i
    for ((i = 0; i < 200; i++)); do kill -0 "$EDITOR_PID" 2>/dev/null || break; sleep 0.01; done
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$E2E_STATE_HOME"
}
trap cleanup_e2e EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a display it chooses itself, so that tests run side by side.
start_xvfb() {
  local screen="${1:-1280x1024x24}"
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=":$number"
}

# A busy Xvfb now and then refuses a new connection (EAGAIN on its socket),
# and xdotool, import and xdpyinfo then fail before they have sent anything,
# so such a failure is safe to try again. Any other failure is passed on.
X_CONNECT_FAILURE="Failed creating new xdo instance|[Cc]an't open display|unable to open X server|[Cc]annot open display|Error: Can't open display"
x_retry() {
  local attempt status err
  err=$(mktemp)
  for ((attempt = 0; attempt < 10; attempt++)); do
    status=0
    "$@" 2>"$err" || status=$?
    if [ "$status" -eq 0 ] || ! grep -qE "$X_CONNECT_FAILURE" "$err"; then
      break
    fi
    sleep 0.1
  done
  cat "$err" >&2
  rm -f "$err"
  return "$status"
}
xdotool() { x_retry command xdotool "$@"; }
import() { x_retry command import "$@"; }
xdpyinfo() { x_retry command xdpyinfo "$@"; }
xwininfo() { x_retry command xwininfo "$@"; }
