#!/usr/bin/env bash
# The end-to-end suite's driver over tests/e2e/window_lib.sh: one editor
# session in a private Xvfb, driven by xdotool step by step, each step's
# screen compared with its golden frame. The window opens at scale 1, or at
# scale 2 with E2E_SCALE=2 (a larger screen); the golden frames are the same.
#
#   source tests/e2e/suite_lib.sh
#   start_session                 # Xvfb, a fresh work directory, the editor
#   step "paint a cell"           # names the step for failure messages
#   press 150 90                  # editor pixels; button 1 unless told
#   expect suite_tools_painted    # tests/golden/suite_tools_painted.png
#   quit_editor                   # through the menu; exit status 0
#
# A failure names the script and the step, and leaves the image seen and a
# difference image in build/e2e-failures/<script>/. With
# TILESMITH_REGENERATE_GOLDEN=1 every golden frame of the suite (suite_*.png)
# is written anew from the window at scale 1 once its screen stands still;
# look at them before checking them in.
source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"

SUITE=$(basename "$0" .sh)
GOLDEN_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../golden" && pwd)"
SCALE=${E2E_SCALE:-1}
FAILURES="$E2E_BUILD_DIR/e2e-failures/$SUITE$([ "$SCALE" = 1 ] || echo "_scale_$SCALE")"
WORK=$(mktemp -d)      # the editor's current directory: what it saves, and nothing else
SCRATCH=$(mktemp -d)   # the suite's own files
SHOT=$SCRATCH/shot.ppm
STEP="start"
trap 'rm -rf "$WORK" "$SCRATCH"; cleanup_e2e' EXIT

fail() {
  echo "FAIL: $SUITE$([ "$SCALE" = 1 ] || echo " at scale $SCALE"), step \"$STEP\": $*" >&2
  exit 1
}

# Any other command of a script that fails ends it with its step named too.
trap 'fail "command failed (status $?): $BASH_COMMAND"' ERR

# xdotool, tried again when it cannot connect: with several X servers on a
# loaded machine, a few per cent of connections fail to open ("Failed
# creating new xdo instance"). A failed attempt has sent nothing.
xdo() {
  local i
  for ((i = 0; i < 10; i++)); do
    xdotool "$@" 2>"$SCRATCH/xdo.err" && return 0
    sleep 0.1
  done
  fail "xdotool $*: $(cat "$SCRATCH/xdo.err")"
}

# window_lib.sh's, with xdo.
window_geometry() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdo getwindowgeometry --shell "$WINDOW")"
  WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

step() {
  STEP="$*"
  echo "-- $STEP"
}

now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

# Starts Xvfb (once per script) and the editor in the work directory, where
# it saves and loads; arguments go to the editor (or, with RUN_AS set, to
# that command, which runs the editor: RUN_AS="setpriv ...").
start_session() {
  case $SCALE in
    1) [ -n "$XVFB_PID" ] || start_xvfb 1024x768x24 ;;
    2) [ -n "$XVFB_PID" ] || start_xvfb 1600x1200x24 ;;
    *) fail "no screen for scale $SCALE" ;;
  esac
  cd "$WORK"
  launch ${RUN_AS:-} "$E2E_BUILD_DIR/tilesmith" "$@"
  [ "$WIN_W" -eq $((640 * SCALE)) ] && [ "$WIN_H" -eq $((480 * SCALE)) ] ||
    fail "window is ${WIN_W}x${WIN_H}, expected $((640 * SCALE))x$((480 * SCALE)) (scale $SCALE)"
  xdo windowfocus --sync "$WINDOW"
}

# Sets SWITCHES to the editor's voluntary context switches and STATE to its
# scheduler state. The editor sleeps at least once per frame it shows and at
# every poll of a wait for a button, so a rise tells that it has run, and
# read the pointer and buttons, since an earlier reading.
editor_status() {
  local key value rest
  SWITCHES=0 STATE=gone
  [ -r "/proc/$EDITOR_PID/status" ] || return 0
  while read -r key value rest; do
    case $key in
      State:) STATE=$value ;;
      voluntary_ctxt_switches:) SWITCHES=$value ;;
    esac
  done <"/proc/$EDITOR_PID/status" 2>/dev/null || true
}

# let_run [N]: waits until the editor has slept N times (10 unless told). A
# turn of the main loop sleeps up to four times (the frame's slot, the X
# server's answer, twice for the retrace) but reads the events only once, so
# ten take it through two turns at least: a button pressed and released
# after let_run each is seen held. A key read sleeps without waking: an
# editor asleep for 300 ms with no switch is waiting there, and the wait ends. An editor kept from running by the
# load of the machine is runnable, not asleep, and is waited for (up to 10 s).
let_run() {
  local n=${1:-10} from start quiet_since
  editor_status
  from=$SWITCHES
  start=$(now_ms)
  quiet_since=$start
  local last=$from
  while :; do
    sleep 0.01
    editor_status
    [ "$STATE" != gone ] || return 0
    [ $((SWITCHES - from)) -lt "$n" ] || return 0
    local t
    t=$(now_ms)
    if [ "$SWITCHES" != "$last" ] || [ "$STATE" != S ]; then
      last=$SWITCHES quiet_since=$t
    elif [ $((t - quiet_since)) -ge 300 ]; then
      return 0
    fi
    [ $((t - start)) -lt 10000 ] || return 0
  done
}

# point X Y: the X pointer on pixel (X, Y) of the editor's image.
point() {
  xdo mousemove $((WIN_X + $1 * SCALE)) $((WIN_Y + $2 * SCALE))
  let_run
}

# press X Y [BUTTON]: the pointer moved there and seen, then a click held
# until the editor has seen it, as a hand holds a button for a few frames.
press() {
  local button=${3:-1}
  point "$1" "$2"
  xdo mousedown "$button"
  let_run
  xdo mouseup "$button"
  let_run
}

# drag X1 Y1 X2 Y2 [BUTTON]: press on the first point, move, release on the second.
drag() {
  local button=${5:-1}
  point "$1" "$2"
  xdo mousedown "$button"
  let_run
  xdo mousemove $((WIN_X + $3 * SCALE)) $((WIN_Y + $4 * SCALE))
  let_run
  xdo mouseup "$button"
  let_run
}

# type_keys TEXT: the text typed into the window, then each further argument as a key.
type_keys() {
  [ -z "$1" ] || xdo type --delay 30 "$1"
  shift
  [ $# -eq 0 ] || xdo key --delay 30 "$@"
}

# cell_x I / cell_y J: the centre of canvas cell (I, J).
cell_x() { echo $((40 + 25 * $1 + 12)); }
cell_y() { echo $((40 + 25 * $1 + 12)); }
# swatch_x K / swatch_y K: the centre of the swatch of colour K.
swatch_x() { echo $((489 + 12 * ($1 % 12) + 4)); }
swatch_y() { echo $((8 + 12 * ($1 / 12) + 4)); }

# menu LABEL_X LABEL_Y [BUTTON]: a press on a menu button, reached by resting
# the pointer on the menu box (the button is inside it), which opens the menu.
menu() {
  press "$@"
}

shoot() {
  local i
  for ((i = 0; i < 10; i++)); do
    import -window root -depth 8 "$SHOT" 2>"$SCRATCH/import.err" && return 0
    sleep 0.1
  done
  fail "no screenshot: $(cat "$SCRATCH/import.err")"
}

compare() {
  (cd "$E2E_BUILD_DIR" && "$E2E_TOOL_DIR/screen_compare" "$@")
}

# Fails when the editor has ended (a crash, or a quit too early).
still_running() {
  kill -0 "$EDITOR_PID" 2>/dev/null && return 0
  local status=0
  wait "$EDITOR_PID" || status=$?
  EDITOR_PID=""
  fail "the editor ended with status $status $1"
}

# expect NAME [plain]: waits up to 10 s for the window to show
# tests/golden/NAME.png (`plain`: a screen without the credits line).
expect() {
  local name=$1 mode=${2:-} golden="$GOLDEN_DIR/$1.png"
  # Written at scale 1 only: the run at scale 2 compares with them.
  if [ -n "${TILESMITH_REGENERATE_GOLDEN:-}" ] && [[ $name == suite_* ]] && [ "$SCALE" = 1 ]; then
    regenerate "$name" "$mode"
    return
  fi
  [ -f "$golden" ] || fail "no golden frame $golden: run with TILESMITH_REGENERATE_GOLDEN=1 and look at it"
  expect_frame "$golden" "$name" "$mode"
}

# expect_frame PNG NAME [plain]: waits up to 10 s for the window to show the
# frame of PNG (a golden frame, or one taken by capture_seen).
expect_frame() {
  local golden=$1 name=$2 mode=${3:-} start
  start=$(now_ms)
  while :; do
    still_running "before showing $name.png"
    shoot
    compare "$SHOT" "$golden" "$WIN_X" "$WIN_Y" "$SCALE" $mode 2>"$SCRATCH/why" && return 0
    [ $(($(now_ms) - start)) -lt 10000 ] || break
    sleep 0.05
  done
  mkdir -p "$FAILURES"
  compare "$SHOT" "$golden" "$WIN_X" "$WIN_Y" "$SCALE" $mode "$FAILURES/seen.png" "$FAILURES/diff.png" \
    2>"$SCRATCH/why" || true
  cat "$SCRATCH/why" >&2
  fail "the window does not show $name.png within 10 s; seen: $FAILURES/seen.png, difference: $FAILURES/diff.png"
}

# capture_seen NAME: the screen as the window shows it now, once two shots
# 0.1 s apart agree, kept as $SCRATCH/NAME.png for expect_seen.
capture_seen() {
  local out="$SCRATCH/$1.png" i
  for ((i = 0; i < 50; i++)); do
    shoot
    compare capture "$SHOT" "$out" "$WIN_X" "$WIN_Y" "$SCALE" || fail "cannot capture $1"
    sleep 0.1
    shoot
    compare "$SHOT" "$out" "$WIN_X" "$WIN_Y" "$SCALE" 2>/dev/null && return 0
  done
  fail "the screen did not stand still for $1"
}

# expect_seen NAME: the window shows again the screen capture_seen kept.
expect_seen() { expect_frame "$SCRATCH/$1.png" "$1"; }

# Writes the golden frame NAME once the window has shown the same image for
# 1.2 s (longer than any pause of the editor's screens).
regenerate() {
  local name=$1 mode=$2 candidate="$SCRATCH/candidate.png" since start
  start=$(now_ms)
  shoot
  compare capture "$SHOT" "$candidate" "$WIN_X" "$WIN_Y" "$SCALE" $mode || fail "cannot capture $name"
  since=$(now_ms)
  while [ $(($(now_ms) - since)) -lt 1200 ]; do
    [ $(($(now_ms) - start)) -lt 20000 ] || fail "the screen of $name did not stand still"
    sleep 0.1
    shoot
    if ! compare "$SHOT" "$candidate" "$WIN_X" "$WIN_Y" "$SCALE" $mode 2>/dev/null; then
      compare capture "$SHOT" "$candidate" "$WIN_X" "$WIN_Y" "$SCALE" $mode || fail "cannot capture $name"
      since=$(now_ms)
    fi
  done
  cp "$candidate" "$GOLDEN_DIR/$name.png"
  echo "   wrote tests/golden/$name.png"
}

# wait_file PATH SIZE: waits up to 5 s for PATH to exist with SIZE bytes.
wait_file() {
  local i size
  for ((i = 0; i < 500; i++)); do
    if [ -f "$1" ]; then
      size=$(stat -c %s "$1")
      [ "$size" -eq "$2" ] && return 0
    fi
    sleep 0.01
  done
  still_running "before writing $1"
  fail "$1 is ${size:-missing}, expected $2 bytes"
}

# expect_title TITLE: waits up to 2 s for the window's title to be TITLE.
expect_title() {
  local i got
  for ((i = 0; i < 100; i++)); do
    got=$(xdo getwindowname "$WINDOW")
    [ "$got" = "$1" ] && return 0
    sleep 0.02
  done
  fail "the window's title is '$got', expected '$1'"
}

# quit_editor: "끝내기" in the menu ends the program with status 0.
quit_editor() {
  point 594 253
  xdo mousedown 1
  wait_exit "$EDITOR_PID" 5 || fail "the editor still runs 5 s after the quit button"
  xdo mouseup 1
  EDITOR_PID=""
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the quit button"
}

# The saved tile file as text (tests/e2e/suite_tiles.cpp).
dump() { "$E2E_TOOL_DIR/suite_tiles" dump "$1" || fail "cannot read $1"; }

# tile_of FILE T: the 16 rows of tile T of a saved file.
tile_of() { dump "$1" | sed -n "/^tile $2\$/{n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p;n;p}"; }

# A tile as the scripts describe it: GRID holds 256 values, pixel (x, y) at
# y * 16 + x, printed as tile_of prints a tile.
grid_clear() { GRID=(); local i; for ((i = 0; i < 256; i++)); do GRID[i]=${1:-0}; done; }
# grid_box I1 J1 I2 J2 VALUE: every pixel of the box, both corners included.
grid_box() {
  local i j
  for ((j = $2; j <= $4; j++)); do for ((i = $1; i <= $3; i++)); do GRID[j * 16 + i]=$5; done; done
}
grid_print() {
  local x y line
  for ((y = 0; y < 16; y++)); do
    line=""
    for ((x = 0; x < 16; x++)); do line+=$(printf ' %02x' "${GRID[y * 16 + x]}"); done
    echo "${line# }"
  done
}

# expect_tile FILE T WHAT: tile T of FILE is GRID; WHAT names it in the failure.
expect_tile() {
  local got
  got=$(tile_of "$1" "$2")
  [ "$got" = "$(grid_print)" ] || fail "tile $2 of $(basename "$1") is not $3 (< expected, > saved):
$(diff <(grid_print) <(echo "$got") | sed 's/^/   /')"
}
