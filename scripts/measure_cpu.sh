#!/usr/bin/env bash
# CPU used by the editor (build/tilesmith) in its window under Xvfb, in per
# cent of one core, in one of its standing states, with the pointer still:
# utime + stime from /proc/PID/stat over a window of N seconds, for the
# program and for the X server, at scale 1 (screen 1024x768) and scale 2
# (1600x1200). Scenarios:
#   idle      the editor screen, the pointer resting on the canvas
#   menu      the command menu open (the pointer resting on the menu box)
#   drag      a held drag: the line tool chosen, the left button held on the
#             canvas
#   release   a wait for a button release: the left button held on the
#             mode button
#   prompt    an open typing field: the save prompt, after a left press on
#             "저장하기" in the menu
#
#   scripts/measure_cpu.sh [scenarios, default all] [runs, default 3] [seconds, default 10]
#   SHOTS=DIR scripts/measure_cpu.sh ...   # also keeps a screenshot of each
#                                          # scenario and scale in DIR
# Prints every run (with the load average of the machine at its end) and
# the median per scenario and scale. Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
scenarios=${1:-idle menu drag release prompt}
runs=${2:-3}
seconds=${3:-10}
source "$here/scripts/cpu_lib.sh"
program="$here/build/tilesmith"
[ -x "$program" ] || fail "build/tilesmith is not built"
work=$(mktemp -d)  # the editor's current directory: nothing is saved here
trap 'rm -rf "$work"; cleanup_e2e' EXIT
cd "$work"

# point_at X Y: the X pointer on pixel (X, Y) of the editor's 640 x 480 image.
point_at() {
  xdotool mousemove $((WIN_X + $1 * scale + scale / 2)) $((WIN_Y + $2 * scale + scale / 2))
}

# Brings the editor into the scenario's state; the pointer stays still after.
enter() {
  case $1 in
    idle) point_at 200 200 ;;
    menu) point_at 560 300 ;;
    drag)
      point_at 520 236; sleep 0.2   # the mode button: 점 -> 선
      xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.2
      point_at 200 200; sleep 0.2
      xdotool mousedown 1 ;;
    release) point_at 520 236; sleep 0.2; xdotool mousedown 1 ;;
    prompt)
      point_at 560 300; sleep 0.3   # the menu opens
      point_at 504 300; sleep 0.3   # on 저장하기
      xdotool mousedown 1; sleep 0.1; xdotool mouseup 1 ;;
    *) fail "unknown scenario $1" ;;
  esac
}
# Ends the scenario's held button or field before the editor is stopped.
leave() {
  case $1 in
    drag | release) xdotool mouseup 1 ;;
    prompt) xdotool key Escape ;;
  esac
}

for scenario in $scenarios; do
  for scale in 1 2; do
    screen=$(screen_for_scale "$scale")
    ours=() server=()
    for ((r = 1; r <= runs; r++)); do
      start_xvfb "$screen"
      launch "$program"
      [ "$WIN_W" -eq $((640 * scale)) ] || fail "window is $WIN_W wide, expected scale $scale"
      sleep 0.5
      enter "$scenario"
      sleep 1
      sample_cpu "$seconds"
      load=$(cut -d' ' -f1 /proc/loadavg)
      if [ -n "${SHOTS:-}" ] && [ "$r" -eq 1 ]; then
        mkdir -p "$SHOTS"
        import -window root -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$SHOTS/$scenario-scale$scale.png"
      fi
      leave "$scenario"
      end_session
      ours+=("$PROGRAM_TICKS") server+=("$SERVER_TICKS")
      echo "$scenario scale $scale run $r: program $(percent "$PROGRAM_TICKS" "$seconds") %, Xvfb $(percent "$SERVER_TICKS" "$seconds") %, load average $load"
    done
    echo "$scenario scale $scale: median of $runs runs of $seconds s: program $(percent "$(median "${ours[@]}")" "$seconds") %, Xvfb $(percent "$(median "${server[@]}")" "$seconds") % of one core"
  done
done
