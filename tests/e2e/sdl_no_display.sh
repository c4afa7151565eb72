#!/usr/bin/env bash
# Without a display the program ends with status 255 and prints nothing:
# DISPLAY unset, and DISPLAY naming a display where no server runs.
source "$(dirname "$0")/window_lib.sh"
cd "$E2E_BUILD_DIR"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

n=64999
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n - 1)); done

for display in "" ":$n"; do
  status=0
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 ./tilesmith >"$out" 2>"$err" </dev/null || status=$?
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" timeout 10 ./tilesmith >"$out" 2>"$err" </dev/null || status=$?
  fi
  what="DISPLAY=${display:-(unset)}"
  [ "$status" -eq 255 ] || fail "$what: exit status $status, expected 255"
  [ ! -s "$out" ] || fail "$what: printed on stdout: $(head -c 200 "$out")"
  [ ! -s "$err" ] || fail "$what: printed on stderr: $(head -c 200 "$err")"
  echo "$what: status 255, nothing printed"
done
