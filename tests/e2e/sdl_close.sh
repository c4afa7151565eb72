#!/usr/bin/env bash
# Closing the window ends the program with status 0 within a second, and
# quietly: from the editor's main loop, from inside a blocking key read, a
# 650 ms pause and a wait for a button.
source "$(dirname "$0")/window_lib.sh"
err=$(mktemp)
trap 'rm -f "$err"; cleanup_e2e' EXIT
start_xvfb 1024x768x24
cd "$E2E_BUILD_DIR"

for what in editor read-key pause buttons; do
  case $what in
    editor) LAUNCH_ERR=$err launch ./tilesmith ;;
    *) LAUNCH_ERR=$err launch "$E2E_TOOL_DIR/sdl_probe" "$what" ;;
  esac
  sleep 0.3  # well inside its wait
  start=$(date +%s%N)
  "$E2E_TOOL_DIR/close_window" "$WINDOW"
  wait_exit "$EDITOR_PID" 3 || fail "$what: still running 3 s after the close request"
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  EDITOR_PID=""
  [ "$EXIT_STATUS" -eq 0 ] || fail "$what: exit status $EXIT_STATUS after the close request"
  [ "$elapsed" -lt 1000 ] || fail "$what: took $elapsed ms to end"
  [ ! -s "$err" ] || fail "$what: printed on stderr: $(head -c 300 "$err")"
  echo "$what: ended with status 0, $elapsed ms after the close request"
done
