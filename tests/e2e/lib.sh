#!/usr/bin/env bash
# Shared pieces of the end-to-end tests: a private Xvfb on a free display,
# the editor started in it, and xdotool to drive it.
#
#   source tests/e2e/lib.sh
#   start_xvfb 1280x1024x24        # sets DISPLAY; stopped on exit
#   start_editor "$workdir"        # sets EDITOR_PID, WINDOW
#   click_at 150 90                # in the editor's own 640 x 480 pixels
set -euo pipefail

E2E_BUILD_DIR="${E2E_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../build" && pwd)}"
XVFB_PID=""
EDITOR_PID=""

cleanup_e2e() {
  [ -n "$EDITOR_PID" ] && kill "$EDITOR_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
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
