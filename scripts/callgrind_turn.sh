#!/usr/bin/env bash
# Instructions of one editor turn (frame, contents, cursor and present into
# video memory, without the retrace wait), counted with callgrind:
#
#   scripts/callgrind_turn.sh [N]      # N turns, default 1000
#
# Runs the counted benchmark twice, with 100 and with 100 + N turns, and
# divides the difference of the two totals by N, so that start-up (loading
# the supplied files, allocating the images) and the benchmark library's own
# work cancel out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
n="${1:-1000}"
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
cmake --build "$build" -j8 --target tilesmith_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

total() {  # instructions of a whole run with $1 turns
  (cd "$build" && TILESMITH_TURNS="$1" valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" \
     ./tilesmith_bench --benchmark_filter='^BM_EditorTurnsCounted' >/dev/null 2>"$out/$1.log")
  sed -n 's/^summary: *//p' "$out/$1.out"
}

base=$(total 100)
more=$(total $((100 + n)))
per_turn=$(( (more - base) / n ))
echo "instructions per editor turn: $per_turn ($n turns: $((more - base)); runs of 100 and $((100 + n)) turns: $base, $more)"
