#!/usr/bin/env bash
# The command line's FILE in the real program: one that does not exist, is
# a directory, cannot be read or is damaged (a tile count of 0) gives one
# line on stderr and the load's notice over the editor screen; a click
# closes it, the editor goes on with a new work (its first screen, titled
# "untitled"), and quitting ends with status 0. The notices are those the
# load command shows for W.TIL, so every case names a W.TIL of its own.
# Then the options, which need no display: --help, --version, an unknown
# option.
source "$(dirname "$0")/suite_lib.sh"
ERR=$SCRATCH/stderr
# The unreadable case runs as nobody when run by root, who reads any file:
# its folders are open to everyone.
OPEN=$(mktemp -d)
chmod 0755 "$OPEN"
trap 'rm -rf "$WORK" "$SCRATCH" "$OPEN"; cleanup_e2e' EXIT

mkdir -p "$OPEN/dir/W.TIL" "$OPEN/unreadable" "$OPEN/damaged"
head -c 694 /dev/zero >"$OPEN/unreadable/W.TIL"
chmod 0 "$OPEN/unreadable/W.TIL"
{ printf 'Brickadoon 1.0 Files'; head -c 674 /dev/zero; } >"$OPEN/damaged/W.TIL"  # count 0

refused() {  # WHAT PATH GOLDEN REASON [RUN_AS]
  step "FILE $1: the load's notice, one line, a new work"
  RUN_AS=${5:-} LAUNCH_ERR=$ERR start_session "$2"
  expect "$3"
  [ "$(cat "$ERR")" = "tilesmith: $2: $4; starting with a new work" ] || fail "stderr: $(cat "$ERR")"
  expect_title "untitled - tilesmith"
  press 320 240  # any button closes the notice
  expect editor_first_screen
  quit_editor
}

cd "$OPEN"  # as nobody, the work folder must be open too
refused missing "$OPEN/missing/W.TIL" suite_start_not_loaded "cannot be loaded: No such file or directory"
refused directory "$OPEN/dir/W.TIL" suite_start_not_loaded "cannot be loaded: it is a directory"
if [ "$(id -u)" -eq 0 ]; then
  WORK=$OPEN refused unreadable "$OPEN/unreadable/W.TIL" suite_start_not_loaded "cannot be loaded: Permission denied" \
    "setpriv --reuid=65534 --regid=65534 --clear-groups"
else
  refused unreadable "$OPEN/unreadable/W.TIL" suite_start_not_loaded "cannot be loaded: Permission denied"
fi
refused damaged "$OPEN/damaged/W.TIL" suite_start_damaged "damaged: its tile count is not 1 to 1000"

step "--help, --version and an unknown option"
out=$SCRATCH/out
status=0
"$E2E_BUILD_DIR/tilesmith" --help >"$out" 2>"$ERR" || status=$?
[ $status -eq 0 ] && [ ! -s "$ERR" ] || fail "--help: status $status, stderr: $(cat "$ERR")"
[ "$(head -2 "$out")" = "Usage: tilesmith [--lang LANGUAGE] [FILE]
       tilesmith --help | --version" ] || fail "--help begins: $(head -3 "$out")"
grep -q -- '--lang LANGUAGE' "$out" && grep -q 'LC_MESSAGES' "$out" || fail "--help does not tell --lang"
grep -q 'XDG_STATE_HOME/tilesmith/recovery' "$out" || fail "--help does not tell where recovery copies are"
status=0
"$E2E_BUILD_DIR/tilesmith" --version >"$out" 2>"$ERR" || status=$?
[ $status -eq 0 ] && [ ! -s "$ERR" ] || fail "--version: status $status, stderr: $(cat "$ERR")"
grep -qE '^tilesmith [0-9]+\.[0-9]+' "$out" && [ "$(wc -l <"$out")" -eq 1 ] || fail "--version: $(cat "$out")"
status=0
"$E2E_BUILD_DIR/tilesmith" --frobnicate >"$out" 2>"$ERR" || status=$?
[ $status -eq 2 ] && [ ! -s "$out" ] || fail "unknown option: status $status, stdout: $(cat "$out")"
[ "$(head -1 "$ERR")" = "tilesmith: unknown option '--frobnicate'" ] && grep -q '^Usage: tilesmith \[--lang' "$ERR" ||
  fail "unknown option: stderr: $(cat "$ERR")"
for value in fr EN ""; do
  status=0
  "$E2E_BUILD_DIR/tilesmith" --lang "$value" >"$out" 2>"$ERR" || status=$?
  [ $status -eq 2 ] && [ ! -s "$out" ] || fail "--lang '$value': status $status, stdout: $(cat "$out")"
  [ "$(head -1 "$ERR")" = "tilesmith: unknown language '$value' for --lang" ] && grep -q '^Usage: tilesmith' "$ERR" ||
    fail "--lang '$value': stderr: $(cat "$ERR")"
done
echo "start: missing, directory, unreadable and damaged FILE refused with the notice; options as the manual says"
