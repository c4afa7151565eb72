#!/usr/bin/env bash
# CPU used by the editor (build/tilesmith) in its window under Xvfb, in per
# cent of one core, in one of its standing states, with the pointer still:
# utime + stime from /proc/PID/stat over a window of N seconds, for the
# program and for the X server, and the program's voluntary context switches
# (its wakeups) per second, at scale 1 (screen 1024x768), 2 (1600x1200) and
# 3 (2048x1536). Scenarios:
#   idle      the editor screen, the pointer resting on the canvas
#   menu      the command menu open (the pointer resting on the menu box)
#   drag      a held drag: the line tool chosen, the left button held on the
#             canvas
#   release   a wait for a button release: the left button held on the
#             mode button
#   prompt    an open typing field: the save prompt, after a left press on
#             "저장하기" in the menu
#   confirm   the yes/no box: "다음타일" on the last tile asks whether to
#             make one
#   browser   the tile browser ("미리보기")
#   preview   the seamless preview (key T), the pointer resting on the copies
#   map       the map screen (key M), the pointer resting on the map
#   help      the help screen waiting for a button, its lines all shown
#   credits   the credits screen, the same
#   pick      the picture pick: "Pcx 파일" on a picture made for the run
#   pick-grid the picture pick on a sheet of 1280 x 960 (ImageMagick's),
#             scrolled and snapped to its grid (the keys Right and G), the
#             line in its corner
#   chooser   the desktop's file chooser open over the window (Ctrl+O): a
#             session bus of the run's own, xdg-desktop-portal and its GTK
#             backend (their CPU is not counted), the editor's screen going
#             on under it
#   pause     the binding's pause alone: tests/e2e/sdl_probe pausing 650 ms
#             at a time, as between the lines of the help screen
#   floor     the floor program (bench/floor_presenter.cpp): a bare 60 Hz
#             presenter of the idle screen's one changing band
#   timer     the floor program's timed sleep alone, 60 times a second, its
#             window left as it opened: what the wakeups cost by themselves
#
#   scripts/measure_cpu.sh [scenarios, default all] [runs, default 3] [seconds, default 10]
#   SCALES="1 2" scripts/measure_cpu.sh ...   # only these scales
#   PROGRAM=path scripts/measure_cpu.sh ...   # another build of the editor
#                                             # (its supplied files beside it)
#   PROBE=path scripts/measure_cpu.sh pause   # another build of sdl_probe
#   SHOTS=DIR scripts/measure_cpu.sh ...      # also keeps a screenshot of each
#                                             # scenario and scale in DIR
# Prints every run (with the load average of the machine at its end) and
# the median per scenario and scale. Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
scenarios=${1:-idle menu drag release prompt confirm browser preview map help credits pick pick-grid chooser pause floor timer}
runs=${2:-3}
seconds=${3:-10}
scales=${SCALES:-1 2 3}
source "$here/scripts/cpu_lib.sh"
program="${PROGRAM:-$here/build/tilesmith}"
[ -x "$program" ] || fail "$program is not built"
work=$(mktemp -d)  # the editor's current directory: nothing is saved here
cd "$work"

# point_at X Y: the X pointer on pixel (X, Y) of the editor's 640 x 480 image.
point_at() {
  xdotool mousemove $((WIN_X + $1 * scale + scale / 2)) $((WIN_Y + $2 * scale + scale / 2))
}
click() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
# menu_command X Y: opens the menu, then a left click on the button at (X, Y).
menu_command() {
  point_at 560 300; sleep 0.3
  point_at "$1" "$2"; sleep 0.3
  click
}

BUS_PID=""
# A session bus with the installed services (the portal among them).
start_bus() {
  local address
  export XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 GTK_A11Y=none GDK_BACKEND=x11
  address=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$address") BUS_PID=$(sed -n 2p <<<"$address")
  export DBUS_SESSION_BUS_ADDRESS
}
stop_bus() {
  [ -z "$BUS_PID" ] || kill "$BUS_PID" 2>/dev/null || true
  BUS_PID=""
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
}
trap 'stop_bus; rm -rf "$work"; cleanup_e2e' EXIT

# The program of a scenario.
start_program() {
  case $1 in
    chooser) start_bus; launch "$program" ;;
    floor) WINDOW_NAME='^tilesmith floor$' launch "$here/build/bench/floor_presenter" ;;
    timer) WINDOW_NAME='^tilesmith floor$' launch "$here/build/bench/floor_presenter" sleep ;;
    pause) launch "${PROBE:-$here/build/e2e/sdl_probe}" pause ;;
    *) launch "$program" ;;
  esac
}

# Brings the editor into the scenario's state; the pointer stays still after.
enter() {
  case $1 in
    idle) point_at 200 200 ;;
    menu) point_at 560 300 ;;
    drag)
      point_at 520 236; sleep 0.2   # the mode button: 점 -> 선
      click; sleep 0.2
      point_at 200 200; sleep 0.2
      xdotool mousedown 1 ;;
    release) point_at 520 236; sleep 0.2; xdotool mousedown 1 ;;
    prompt) menu_command 504 300 ;;     # 저장하기
    confirm) menu_command 504 325 ;;    # 다음타일
    browser) menu_command 594 421 ;;    # 미리보기
    preview) point_at 200 200; sleep 0.2; xdotool key t; sleep 0.2; point_at 300 200 ;;
    map) point_at 200 200; sleep 0.2; xdotool key m; sleep 0.2; point_at 300 200 ;;
    help) menu_command 504 253; sleep 2.5 ;;     # 도움말: three pauses of 650 ms
    credits) menu_command 504 277; sleep 1.2 ;;  # 제작팀: one pause
    pick)
      menu_command 504 465; sleep 0.3   # Pcx 파일
      xdotool type --delay 40 pic.pcx; xdotool key Return; sleep 0.3
      point_at 300 200 ;;
    pick-grid)
      menu_command 594 465; sleep 0.3   # Bmp 파일
      xdotool type --delay 40 sheet.gif; xdotool key Return; sleep 0.5
      point_at 300 200; sleep 0.2; xdotool key Right g; sleep 0.3
      point_at 310 210 ;;
    chooser)
      point_at 200 200; sleep 0.2; xdotool key ctrl+o
      for ((i = 0; i < 200; i++)); do
        xdotool search --onlyvisible --classname xdg-desktop-portal-gtk >/dev/null 2>&1 && break
        sleep 0.05
      done
      point_at 200 200 ;;
    pause | floor | timer) point_at 320 240 ;;
    *) fail "unknown scenario $1" ;;
  esac
}
# Ends the scenario's held button or field before the editor is stopped.
leave() {
  case $1 in
    drag | release) xdotool mouseup 1 ;;
    prompt) xdotool key Escape ;;
    chooser) stop_bus ;;
  esac
}

"$here/build/e2e/import_pictures" make "$here/build/STAND.PAL" "$work" >/dev/null
convert -seed 3 -size 1280x960 plasma:fractal -blur 0x1 -colors 64 "$work/SHEET.GIF"
for scenario in $scenarios; do
  for scale in $scales; do
    screen=$(screen_for_scale "$scale")
    ours=() server=() switches=()
    for ((r = 1; r <= runs; r++)); do
      start_xvfb "$screen"
      start_program "$scenario"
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
      ours+=("$PROGRAM_TICKS") server+=("$SERVER_TICKS") switches+=("$PROGRAM_SWITCHES")
      echo "$scenario scale $scale run $r: program $(percent "$PROGRAM_TICKS" "$seconds") %, Xvfb $(percent "$SERVER_TICKS" "$seconds") %, $((PROGRAM_SWITCHES / seconds)) wakeups/s, load average $load"
    done
    echo "$scenario scale $scale: median of $runs runs of $seconds s: program $(percent "$(median "${ours[@]}")" "$seconds") %, Xvfb $(percent "$(median "${server[@]}")" "$seconds") % of one core, $(($(median "${switches[@]}") / seconds)) wakeups/s"
  done
done
