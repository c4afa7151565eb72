#!/usr/bin/env bash
# CPU used by the idle editor window under Xvfb, in per cent of one core:
# utime + stime from /proc/PID/stat over a 10 s window, for the program and
# for the X server, at scale 1 (screen 1024x768) and scale 2 (1600x1200).
#
#   scripts/measure_idle_cpu.sh [runs per scale, default 3] [seconds, default 10]
# Prints one line per run and the median per scale. Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
seconds=${2:-10}
hz=$(getconf CLK_TCK)
source "$here/tests/e2e/window_lib.sh"

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
percent() { echo "$1 $2" | { read -r t s; printf '%d.%d' $(( t * 1000 / (s * hz) / 10 )) $(( t * 1000 / (s * hz) % 10 )); }; }

for scale in 1 2; do
  case $scale in 1) screen=1024x768x24 ;; 2) screen=1600x1200x24 ;; esac
  program=() server=()
  for ((r = 1; r <= runs; r++)); do
    start_xvfb "$screen"

    cd "$here/build"
    launch ./tilesmith
    [ "$WIN_W" -eq $((640 * scale)) ] || fail "window is $WIN_W wide, expected scale $scale"
    xdotool mousemove $((WIN_X + WIN_W / 2)) $((WIN_Y + WIN_H / 2))
    sleep 1
    p0=$(cpu_ticks "$EDITOR_PID"); x0=$(cpu_ticks "$XVFB_PID")
    sleep "$seconds"
    p1=$(cpu_ticks "$EDITOR_PID"); x1=$(cpu_ticks "$XVFB_PID")
    kill "$EDITOR_PID"; wait "$EDITOR_PID" 2>/dev/null || true
    kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true
    EDITOR_PID="" XVFB_PID=""
    program+=($((p1 - p0))) server+=($((x1 - x0)))
    echo "scale $scale run $r: tilesmith $(percent $((p1 - p0)) "$seconds") %, Xvfb $(percent $((x1 - x0)) "$seconds") %"
  done
  echo "scale $scale median over $runs runs of ${seconds} s: tilesmith $(percent "$(median "${program[@]}")" "$seconds") %, Xvfb $(percent "$(median "${server[@]}")" "$seconds") % of one core"
done
