#!/usr/bin/env bash
# Time from the start of the editor (build/tilesmith) to its first frame in
# the window, under Xvfb, at scale 1 (screen 1024x768) and scale 2
# (1600x1200), two ways:
#
#  traced  strace -ttt (with --seccomp-bpf, so that only the traced calls
#          stop the program) records the execve of the program and every
#          writev to the X server. The binding shows frames through an MIT-SHM
#          image, so a frame reaches the server as a ShmPutImage request
#          (MIT-SHM's major opcode, minor 3, 10 words long), written by
#          xcb in one writev right after the picture is in shared memory.
#          The first such request is the black window the binding shows as
#          it opens; the first one after STAND.PAL, HFONT.FNT and EFONT.FNT
#          have been opened is the editor's first frame. Printed: both, in ms
#          after execve. Tracing slows the program a little, so these are
#          upper bounds of the untraced times.
#  seen    no tracing: the time from just before the program is started to
#          the end of the first screenshot of the root window (ImageMagick's
#          import) that shows the editor's first screen
#          (tests/golden/editor_first_screen.png, by tests/e2e/screen_compare);
#          an upper bound again. The frame came after the start of the
#          last screenshot that did not show it: printed as "after", a lower
#          bound.
#
#   scripts/measure_startup.sh [runs, default 3]
#   PROGRAM=path scripts/measure_startup.sh   # another build (its supplied files beside it)
# Prints every run and the medians per scale. Needs a built build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
source "$here/tests/e2e/window_lib.sh"
program="${PROGRAM:-$here/build/tilesmith}"
golden="$here/tests/golden/editor_first_screen.png"
[ -x "$program" ] || fail "build/tilesmith is not built"
work=$(mktemp -d)
trap 'rm -rf "$work"; cleanup_e2e' EXIT

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# Microseconds between two timestamps in seconds with six decimals.
micros() { echo $(( (10#${2/./} - 10#${1/./}) )); }
ms() { local us=$1; printf '%d.%d' $((us / 1000)) $((us % 1000 / 100)); }

# traced_run LOG: the program under strace until its first frames are out.
traced_run() {
  (cd "$work" && exec strace -f --seccomp-bpf -ttt -xx -s 4096 \
     -e trace=execve,openat,writev -o "$1" "$program") &
  local tracer=$! i
  for ((i = 0; i < 100; i++)); do
    sleep 0.05
    [ "$(grep -c "x${shm_opcode}\\\\x03\\\\x0a\\\\x00" "$1" 2>/dev/null)" -ge 3 ] && break
  done
  # The traced program is the tracer's child: ended by its own id.
  local pid
  pid=$(sed -n '1s/ .*//p' "$1")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  wait "$tracer" 2>/dev/null || true
}

for scale in 1 2; do
  case $scale in 1) screen=1024x768x24 ;; 2) screen=1600x1200x24 ;; esac
  start_xvfb "$screen"
  # MIT-SHM's request opcode in this server, as two hex digits.
  opcode=$(xdpyinfo -queryExtensions | sed -n 's/.*MIT-SHM *(opcode: \([0-9]*\).*/\1/p')
  [ -n "$opcode" ] || fail "the X server has no MIT-SHM"
  shm_opcode=$(printf '%02x' "$opcode")
  # Where the window opens, for the screenshots.
  (cd "$work" && launch "$program"; kill "$EDITOR_PID"; wait "$EDITOR_PID" 2>/dev/null || true
   echo "$WIN_X $WIN_Y $WIN_W") >"$work/geometry"
  read -r wx wy ww <"$work/geometry"
  [ "$ww" -eq $((640 * scale)) ] || fail "window is $ww wide, expected scale $scale"

  opened=() first=() seen=() after=() took=()
  for ((r = 1; r <= runs; r++)); do
    log="$work/trace-$scale-$r.log"
    traced_run "$log"
    exec_t=$(awk '/ execve\(/ && / = 0$/ { print $2; exit }' "$log")
    fonts_t=$(grep -a 'openat(.*\\x45\\x46\\x4f\\x4e\\x54\\x2e\\x46\\x4e\\x54' "$log" | awk '{ print $2; exit }')  # EFONT.FNT
    push1_t=$(grep -a "x${shm_opcode}\\\\x03\\\\x0a\\\\x00" "$log" | awk '{ print $2; exit }')
    push2_t=$(grep -a "x${shm_opcode}\\\\x03\\\\x0a\\\\x00" "$log" | awk -v f="$fonts_t" '$2 > f { print $2; exit }')
    [ -n "$exec_t" ] && [ -n "$fonts_t" ] && [ -n "$push1_t" ] && [ -n "$push2_t" ] \
      || fail "scale $scale run $r: trace incomplete ($log)"
    opened+=($(micros "$exec_t" "$push1_t")) first+=($(micros "$exec_t" "$push2_t"))

    shot="$work/shot.ppm"
    t0=$EPOCHREALTIME
    (cd "$work" && exec "$program") &
    pid=$!
    found="" before=$t0
    for ((i = 0; i < 200; i++)); do
      ts=$EPOCHREALTIME
      import -window root -depth 8 "$shot" 2>/dev/null || continue
      t1=$EPOCHREALTIME
      if (cd "$here/build" && e2e/screen_compare "$shot" "$golden" "$wx" "$wy" "$scale") >/dev/null 2>&1; then
        found=yes
        break
      fi
      before=$ts
    done
    kill "$pid"; wait "$pid" 2>/dev/null || true
    [ -n "$found" ] || fail "scale $scale run $r: the first screen never showed"
    seen+=($(micros "$t0" "$t1")) after+=($(micros "$t0" "$before")) took+=($(micros "$ts" "$t1"))
    echo "scale $scale run $r: traced: window shown $(ms "${opened[-1]}") ms, first editor frame $(ms "${first[-1]}") ms after execve; seen on screen after $(ms "${after[-1]}") and by $(ms "${seen[-1]}") ms after start (one screenshot $(ms "${took[-1]}") ms); load average $(cut -d' ' -f1 /proc/loadavg)"
  done
  kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null || true; XVFB_PID=""
  echo "scale $scale: median of $runs runs: traced first editor frame $(ms "$(median "${first[@]}")") ms (window shown $(ms "$(median "${opened[@]}")") ms), seen on screen after $(ms "$(median "${after[@]}")") and by $(ms "$(median "${seen[@]}")") ms"
done
