#!/usr/bin/env bash
# Instructions of one editor turn on the scripted binding, counted with
# callgrind:
#
#   scripts/callgrind_turn.sh [N] [idle|paint|drag|idle-copies|map-idle|map-stroke]   # N turns, default 1000
#
#   idle   a whole turn of the main loop (frame, cursor, buttons, present,
#          retrace wait on the binding's virtual clock), the pointer resting
#          on the canvas (BM_EditorTurn)
#   paint  the same with the left button held on the canvas and the Point
#          tool, a cell painted anew every turn (BM_HeldPaintTurn)
#   drag   one pass of a held drag: cursor and present (BM_DragPass)
#   idle-copies  the idle turn with the recovery copy's schedule running at
#          every pass, as in the program (an unchanged work)
#   map-idle    one pass of the map screen (keys, picture, cursor, present,
#          buttons, title), the pointer resting on the map
#   map-stroke  the same with the left button held, the pointer a cell
#          further every pass, a tile placed every pass
#
# TILESMITH_BENCH_LANG=en counts the turns of the English interface.
#
# Runs the counted benchmark twice, with 100 and with 100 + N turns, and
# divides the difference of the two totals by N, so that start-up (loading
# the supplied files, allocating the images) and the benchmark library's own
# work cancel out.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
n="${1:-1000}"
which="${2:-idle}"
case $which in
  idle) bench=BM_EditorTurnsCounted ;;
  idle-copies) bench=BM_EditorTurnsCounted; export TILESMITH_BENCH_COPIES=1 ;;
  paint) bench=BM_HeldPaintTurnsCounted ;;
  drag) bench=BM_DragPassesCounted ;;
  map-idle) bench=BM_MapIdlePassesCounted ;;
  map-stroke) bench=BM_MapStrokePassesCounted ;;
  *) echo "unknown turn $which (idle, paint, drag, idle-copies, map-idle or map-stroke)" >&2; exit 1 ;;
esac
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 1; }
cmake --build "$build" -j8 --target tilesmith_bench >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

total() {  # instructions of a whole run with $1 turns
  (cd "$build" && TILESMITH_TURNS="$1" valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" \
     ./tilesmith_bench --benchmark_filter="^$bench/" >/dev/null 2>"$out/$1.log")
  sed -n 's/^summary: *//p' "$out/$1.out"
}

base=$(total 100)
more=$(total $((100 + n)))
per_turn=$(( (more - base) / n ))
echo "instructions per $which turn: $per_turn ($n turns: $((more - base)); runs of 100 and $((100 + n)) turns: $base, $more)"
