#!/usr/bin/env bash
# Pieces of the window tests over tests/e2e/lib.sh: a program started in the
# private X server, its window found and measured, the screen read back.
#
#   source tests/e2e/window_lib.sh
#   start_xvfb 1024x768x24
#   launch ./tilesmith            # sets EDITOR_PID, WINDOW, WIN_X, WIN_Y, WIN_W, WIN_H
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
E2E_TOOL_DIR="${E2E_TOOL_DIR:-$E2E_BUILD_DIR/e2e}"

WINDOW=""
WIN_X=0 WIN_Y=0 WIN_W=0 WIN_H=0

# The editor follows the locale's language: the window tests see the
# original interface whatever the machine's locale, unless a test says
# otherwise for the editor it starts.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C

# Runs "$@" in the background (stdout and stderr to $LAUNCH_OUT and
# $LAUNCH_ERR when set) and waits up to 10 s for its window: titled
# "tilesmith", or "NAME - tilesmith" once the editor names its work, unless
# WINDOW_NAME gives another pattern.
launch() {
  "$@" >"${LAUNCH_OUT:-/dev/null}" 2>"${LAUNCH_ERR:-/dev/null}" &
  EDITOR_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    WINDOW=$(xdotool search --onlyvisible --pid "$EDITOR_PID" --name "${WINDOW_NAME:-(^| - )tilesmith\$}" 2>/dev/null | head -1) || true
    [ -n "$WINDOW" ] && break
    if ! kill -0 "$EDITOR_PID" 2>/dev/null; then
      local status=0
      wait "$EDITOR_PID" || status=$?
      fail "$1 ended with status $status before its window opened"
    fi
    sleep 0.05
  done
  [ -n "$WINDOW" ] || fail "no tilesmith window within 10 s"
  window_geometry
}

# Reads the window's position on the screen and its size.
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Waits up to $2 seconds (default 2) for process $1 to end; sets EXIT_STATUS.
wait_exit() {
  local pid=$1 limit=${2:-2} i
  for ((i = 0; i < limit * 100; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      EXIT_STATUS=0
      wait "$pid" || EXIT_STATUS=$?
      return 0
    fi
    sleep 0.01
  done
  return 1
}

# CPU time of process $1 so far, in clock ticks (utime + stime).
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }  # the fields after the command name
  local -a f=($stat)
  echo $((f[11] + f[12]))
}

# one_tile_file PALETTE BYTE: a tile file as the editor saves it, with one
# tile of colour 0 in the first 132 colours of PALETTE, but for pixel (4, 2),
# byte 66 of the tile, in BYTE (a printf escape, e.g. '\203' for 131).
one_tile_file() {
  printf 'Brickadoon 1.0 Files'
  head -c 20 /dev/zero
  printf '\001\000'
  head -c 396 "$1"
  head -c 66 /dev/zero
  printf "$2"
  head -c 189 /dev/zero
}
