#!/usr/bin/env bash
# The recovery copy meets a fault, each once: XDG_STATE_HOME names a file,
# the recovery folder may not be written, the disk is full (a tiny tmpfs
# when one can be mounted, else a file-size limit). Each time the editor
# paints on as copies fall due again and again, prints one line on stderr
# that says why, saves the user's work where asked, and touches nothing
# of the user's; from a full disk it comes back once there is room.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301"
ERR=$SCRATCH/stderr
MOUNTED=()
trap 'for m in "${MOUNTED[@]}"; do umount "$m" 2>/dev/null || true; done; rm -rf "$WORK" "$SCRATCH"; cleanup_e2e' EXIT

# Two strokes, each left for 1.5 s: long enough for a copy to fall due.
two_strokes() {
  press "$(cell_x 4)" "$(cell_y 2)" $RIGHT
  sleep 1.5
  press "$(cell_x 5)" "$(cell_y 2)" $RIGHT
  sleep 1.5
}
# one_line REASON: stderr is exactly the one line, for the folder given.
one_line() {
  local want="tilesmith: cannot keep recovery copies in $FOLDER: $1; the editor goes on without them"
  [ "$(cat "$ERR")" = "$want" ] || fail "stderr is not the one line '$want': $(cat "$ERR")"
}
save_and_quit() {
  menu $SAVE
  type_keys "$1" Return
  wait_file "$WORK/$1" 694
  point 300 400
  quit_editor
}
mount_tmpfs() {  # DIR SIZE: false when this user may not mount
  [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o "size=$2,mode=0700" tmpfs "$1" 2>/dev/null || return 1
  MOUNTED+=("$1")
}

step "XDG_STATE_HOME names a file"
printf 'the user'\''s own file' >"$SCRATCH/state-file"
FOLDER=$SCRATCH/state-file/tilesmith/recovery
XDG_STATE_HOME=$SCRATCH/state-file LAUNCH_ERR=$ERR start_session
two_strokes
save_and_quit A.TIL
one_line "Not a directory"
[ "$(cat "$SCRATCH/state-file")" = "the user's own file" ] || fail "the file named by XDG_STATE_HOME was changed"

step "the recovery folder may not be written"
FOLDER=$SCRATCH/readonly/tilesmith/recovery
mkdir -p "$FOLDER"
if [ "$(id -u)" -eq 0 ]; then
  # Root writes any folder whatever its mode: a read-only mount of it.
  mount --bind "$FOLDER" "$FOLDER" && MOUNTED+=("$FOLDER") && mount -o remount,bind,ro "$FOLDER" ||
    fail "cannot make $FOLDER read-only"
  reason="Read-only file system"
else
  chmod 0500 "$FOLDER"
  reason="Permission denied"
fi
XDG_STATE_HOME=$SCRATCH/readonly LAUNCH_ERR=$ERR start_session
two_strokes
save_and_quit B.TIL
one_line "$reason"
[ -z "$(ls -A "$FOLDER")" ] || fail "something was written in $FOLDER: $(ls -A "$FOLDER")"

step "the disk is full, then has room again"
FOLDER=$SCRATCH/full/tilesmith/recovery
mkdir -p "$SCRATCH/full"
if mount_tmpfs "$SCRATCH/full" 64k; then
  mkdir -p "$FOLDER"
  # All the room there is, taken by a file of the user's.
  head -c 1M /dev/zero >"$SCRATCH/full/filler" 2>/dev/null || true
  XDG_STATE_HOME=$SCRATCH/full LAUNCH_ERR=$ERR start_session
  pid=$EDITOR_PID
  two_strokes
  one_line "No space left on device"
  [ -z "$(ls -A "$FOLDER")" ] || fail "a partial file was left in $FOLDER: $(ls -A "$FOLDER")"
  rm "$SCRATCH/full/filler"
  press "$(cell_x 6)" "$(cell_y 2)" $RIGHT
  for ((i = 0; i < 300; i++)); do ls "$FOLDER" | grep -Eq -- "-$pid-[0-9a-f]{8}\.til\$" && break; sleep 0.02; done
  ls "$FOLDER" | grep -Eq -- "-$pid-[0-9a-f]{8}\.til\$" || fail "no copy once the disk had room again"
  save_and_quit C.TIL
  one_line "No space left on device"  # still the one line
else
  # No tmpfs for this user: a file-size limit of nothing instead. stderr
  # goes through a pipe to a file written by a process without the limit.
  printf '#!/bin/bash\nexec 2> >(exec cat >"%s")\nulimit -f 0\nexec "$@"\n' "$ERR" >"$SCRATCH/limited"
  chmod +x "$SCRATCH/limited"
  RUN_AS=$SCRATCH/limited XDG_STATE_HOME=$SCRATCH/full start_session
  two_strokes
  point 300 400
  quit_editor
  sleep 0.2  # the last of stderr through the pipe
  one_line "File too large"
fi
echo "recovery faults: a file in the way, a read-only folder, a full disk: one line each, the editor went on"
