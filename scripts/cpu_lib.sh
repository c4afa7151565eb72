#!/usr/bin/env bash
# What the CPU measurements share: the window library, the screens for the
# two scales, a sample of the program's and the X server's CPU over a
# window of seconds, and the figures as per cent of one core.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/window_lib.sh"
hz=$(getconf CLK_TCK)

screen_for_scale() {
  case $1 in 1) echo 1024x768x24 ;; 2) echo 1600x1200x24 ;; *) fail "no screen for scale $1" ;; esac
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# Clock ticks over a window of seconds as per cent of one core, one decimal.
percent() {
  local tenths=$(($1 * 1000 / ($2 * hz)))
  echo "$((tenths / 10)).$((tenths % 10))"
}

# sample_cpu SECONDS: sets PROGRAM_TICKS and SERVER_TICKS, the utime + stime
# of the editor and of Xvfb over that many seconds.
sample_cpu() {
  local p0 x0
  p0=$(cpu_ticks "$EDITOR_PID") x0=$(cpu_ticks "$XVFB_PID")
  sleep "$1"
  PROGRAM_TICKS=$(($(cpu_ticks "$EDITOR_PID") - p0))
  SERVER_TICKS=$(($(cpu_ticks "$XVFB_PID") - x0))
}

# Ends the program and its X server before the next run.
end_session() {
  kill "$EDITOR_PID" "$XVFB_PID"
  wait "$EDITOR_PID" "$XVFB_PID" 2>/dev/null || true
  EDITOR_PID="" XVFB_PID=""
}
