#!/usr/bin/env bash
# CPU used by the window binding under Xvfb, in per cent of one core:
# utime + stime from /proc/PID/stat over a window of N seconds, for the
# program and for the X server, at scale 1 (screen 1024x768) and scale 2
# (1600x1200), with the pointer resting over the window. Three loads:
#   idle     the editor (build/tilesmith) standing idle
#   band     editor-like turns that compose the whole frame and change a
#            16-row band every turn, as the credits line will (sdl_probe turns)
#   nested   the same turns without the retrace wait, as the editor's nested
#            loops (menu, drags) run: only the frame pacing holds them back
#   wait     a wait for a button: mouse queries without frames (sdl_probe buttons)
#
#   scripts/measure_idle_cpu.sh [runs, default 3] [seconds, default 10] [loads, default "idle band nested wait"]
# Prints every run and the median per load and scale. Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
seconds=${2:-10}
loads=${3:-idle band nested wait}
source "$here/scripts/cpu_lib.sh"
cd "$here/build"


for load in $loads; do
  case $load in
    idle) program=(./tilesmith) ;;
    band) program=(e2e/sdl_probe turns) ;;
    nested) program=(e2e/sdl_probe nested) ;;
    wait) program=(e2e/sdl_probe buttons) ;;
    *) fail "unknown load $load" ;;
  esac
  for scale in 1 2; do
    screen=$(screen_for_scale "$scale")
    ours=() server=()
    for ((r = 1; r <= runs; r++)); do
      start_xvfb "$screen"
      launch "${program[@]}"
      [ "$WIN_W" -eq $((640 * scale)) ] || fail "window is $WIN_W wide, expected scale $scale"
      xdotool mousemove $((WIN_X + WIN_W / 2)) $((WIN_Y + WIN_H / 2))
      sleep 1
      sample_cpu "$seconds"
      end_session
      ours+=("$PROGRAM_TICKS") server+=("$SERVER_TICKS")
      echo "$load scale $scale run $r: program $(percent "$PROGRAM_TICKS" "$seconds") %, Xvfb $(percent "$SERVER_TICKS" "$seconds") %"
    done
    echo "$load scale $scale: median of $runs runs of $seconds s: program $(percent "$(median "${ours[@]}")" "$seconds") %, Xvfb $(percent "$(median "${server[@]}")" "$seconds") % of one core"
  done
done
