#!/usr/bin/env bash
# Without a display the program ends with status 255, prints nothing on
# stdout and one line on stderr that says no display could be opened and
# why: DISPLAY unset, and DISPLAY naming a display where no server runs.
source "$(dirname "$0")/window_lib.sh"
cd "$E2E_BUILD_DIR"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"; cleanup_e2e' EXIT

n=64999
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n - 1)); done

check() {  # WHAT EXPECTED-REASON
  [ "$status" -eq 255 ] || fail "$1: exit status $status, expected 255"
  [ ! -s "$out" ] || fail "$1: printed on stdout: $(head -c 200 "$out")"
  [ "$(wc -l <"$err")" -eq 1 ] || fail "$1: expected one line on stderr, got: $(head -c 400 "$err")"
  grep -qF "tilesmith: no display could be opened: $2" "$err" || fail "$1: stderr says: $(cat "$err")"
  echo "$1: status 255, stdout empty, stderr: $(cat "$err")"
}

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 ./tilesmith >"$out" 2>"$err" </dev/null || status=$?
check "DISPLAY unset" "DISPLAY is not set"

status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$n" timeout 10 ./tilesmith >"$out" 2>"$err" </dev/null || status=$?
check "DISPLAY=:$n" "cannot connect to the X server of DISPLAY=:$n (/tmp/.X11-unix/X$n: No such file or directory)"
