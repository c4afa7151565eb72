#!/usr/bin/env bash
# What the CPU measurements share: the window library, the screens for the
# two scales, a sample of the program's and the X server's CPU over a
# window of seconds, and the figures as per cent of one core.
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/window_lib.sh"
hz=$(getconf CLK_TCK)

screen_for_scale() {
  case $1 in
    1) echo 1024x768x24 ;;
    2) echo 1600x1200x24 ;;
    3) echo 2048x1536x24 ;;
    *) fail "no screen for scale $1" ;;
  esac
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

# Clock ticks over a window of seconds as per cent of one core, one decimal.
percent() {
  local tenths=$(($1 * 1000 / ($2 * hz)))
  echo "$((tenths / 10)).$((tenths % 10))"
}

# Voluntary context switches of process $1 so far, all its threads: each is
# a wait in the kernel (a sleep, a blocking read) that ended in a wakeup.
voluntary_switches() {
  local total=0 n f
  for f in /proc/"$1"/task/*/status; do
    n=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$f" 2>/dev/null) || n=0
    total=$((total + ${n:-0}))
  done
  echo "$total"
}

# sample_cpu SECONDS: sets PROGRAM_TICKS and SERVER_TICKS, the utime + stime
# of the editor and of Xvfb over that many seconds, and PROGRAM_SWITCHES,
# the editor's voluntary context switches over them.
sample_cpu() {
  local p0 x0 s0
  p0=$(cpu_ticks "$EDITOR_PID") x0=$(cpu_ticks "$XVFB_PID") s0=$(voluntary_switches "$EDITOR_PID")
  sleep "$1"
  PROGRAM_TICKS=$(($(cpu_ticks "$EDITOR_PID") - p0))
  SERVER_TICKS=$(($(cpu_ticks "$XVFB_PID") - x0))
  PROGRAM_SWITCHES=$(($(voluntary_switches "$EDITOR_PID") - s0))
}

# Ends the program and its X server before the next run.
end_session() {
  kill "$EDITOR_PID" "$XVFB_PID"
  wait "$EDITOR_PID" "$XVFB_PID" 2>/dev/null || true
  EDITOR_PID="" XVFB_PID=""
}
