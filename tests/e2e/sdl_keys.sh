#!/usr/bin/env bash
# Keys from the X keyboard arrive as the editor's single-byte codes: typed
# characters as ASCII (a capital typed with Shift once), Enter from either
# Enter key, Backspace, Esc, Tab, and the extended keys as 0 and their PC
# scan code; a modifier pressed alone gives nothing.
source "$(dirname "$0")/window_lib.sh"
out=$(mktemp)
trap 'rm -f "$out"; cleanup_e2e' EXIT
start_xvfb 1024x768x24
expected="97 66 49 46 13 8 27 0 72 0 80 0 75 0 77 0 59 0 134 0 83 13 9"
LAUNCH_OUT=$out launch "$E2E_TOOL_DIR/sdl_probe" keys $(wc -w <<<"$expected")
xdotool mousemove $((WIN_X + 100)) $((WIN_Y + 100))
xdotool windowfocus --sync "$WINDOW"
xdotool type --delay 10 'aB1.'
xdotool key --delay 10 Return BackSpace Escape Shift_L Control_L Up Down Left Right F1 F12 Delete KP_Enter Tab
wait_exit "$EDITOR_PID" 5 || fail "the probe did not get all keys: $(tail -n +2 "$out" | tr '\n' ' ')"
EDITOR_PID=""
got=$(tail -n +2 "$out" | tr '\n' ' ')
[ "${got% }" = "$expected" ] || fail "keys arrived as '${got% }', expected '$expected'"
echo "keys: $expected"
