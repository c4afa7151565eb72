#!/usr/bin/env bash
# Time from a fresh clone to the editor's window: the repository is cloned
# into a new folder under /tmp, and ./run of that clone is started in an
# empty folder under Xvfb; the time runs from the start of ./run to the
# first moment xdotool finds a visible window named tilesmith. The clone is
# removed afterwards. Needs the Debian packages already installed (./run
# only checks for them then).
#
#   scripts/measure_clone_to_window.sh [runs, default 3] [commit, default HEAD]
# Prints every run and the median.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
commit=${2:-HEAD}
source "$here/tests/e2e/lib.sh"
work=$(mktemp -d /tmp/tilesmith-clone.XXXXXX)
trap 'rm -rf "$work"; cleanup_e2e' EXIT

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

start_xvfb 1024x768x24
times=()
for ((run = 1; run <= runs; run++)); do
  rm -rf "$work/clone" "$work/here"
  git clone -q "$here" "$work/clone"
  git -C "$work/clone" checkout -q "$commit"
  mkdir "$work/here"
  start=$(date +%s%N)
  # ./run ends in exec of the editor, so this one process id is the editor.
  (cd "$work/here" && exec "$work/clone/run" >"$work/run.log" 2>&1) &
  EDITOR_PID=$!
  window=""
  while [ -z "$window" ]; do
    kill -0 "$EDITOR_PID" 2>/dev/null || { cat "$work/run.log" >&2; fail "./run ended before a window opened"; }
    window=$(command xdotool search --onlyvisible --name tilesmith 2>/dev/null | head -1) || true
    [ -n "$window" ] || sleep 0.05
  done
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  kill "$EDITOR_PID" 2>/dev/null || true
  wait "$EDITOR_PID" 2>/dev/null || true
  EDITOR_PID=""
  times+=("$elapsed")
  echo "run $run: $elapsed ms from ./run to the window"
done
echo "median of $runs: $(median "${times[@]}") ms"
