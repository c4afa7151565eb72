#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) into
# build/fuzz and runs them from the seed corpora of fuzz/corpus/.
#
#   scripts/fuzz.sh                 60 seconds for each target
#   scripts/fuzz.sh 300s            300 seconds each
#   scripts/fuzz.sh 10000000        ten million executions each
#   scripts/fuzz.sh 2000 pcx bmp    only the targets named
#
# Targets run side by side, at most FUZZ_JOBS (1 to the processors, default
# 4) at a time, one process each; FUZZ_FORK=n (n <= FUZZ_JOBS) runs each
# target in libFuzzer's fork mode with n workers instead. An hour of one
# target on eight cores (docs/FUZZING.md):
#
#   FUZZ_JOBS=8 FUZZ_FORK=8 scripts/fuzz.sh 3600s png New inputs go to build/fuzz/work/<target>
# (the seed corpora in the repository are only read), findings to
# build/fuzz/findings/, the output of each run to build/fuzz/logs/<target>.log.
# FUZZ_BUILD_DIR puts the build and its runs elsewhere (a long run from a
# copy that later builds do not replace). The summary gives the executions
# of each target and whether it found anything; the exit status is 1 when
# any target did.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
limit="${1:-60s}"
shift || true

case "$limit" in
  *s) budget=(-max_total_time="${limit%s}") ;;
  *[!0-9]*|'') echo "usage: $0 [seconds's'|runs] [target...]" >&2; exit 2 ;;
  *) budget=(-runs="$limit") ;;
esac

jobs="${FUZZ_JOBS:-4}"
cores=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -ge 1 ] && [ "$jobs" -le "$cores" ] || { echo "FUZZ_JOBS must be 1 to $cores" >&2; exit 2; }
fork="${FUZZ_FORK:-0}"
[ "$fork" -le "$jobs" ] || { echo "FUZZ_FORK must not exceed FUZZ_JOBS" >&2; exit 2; }

cxx="$(command -v clang++-14 || command -v clang++ || true)"
[ -n "$cxx" ] || { echo "clang++ is needed (scripts/setup.sh installs it)" >&2; exit 2; }
cmake -S "$root/fuzz" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$out" -j 4 >/dev/null

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$out"/*_fuzzer; do targets+=("$(basename "$f" _fuzzer)"); done
fi

mkdir -p "$out/logs" "$out/findings"
run_one() {
  local t="$1" extra=()
  [ -x "$out/${t}_fuzzer" ] || { echo "no fuzzer $t" >&2; return 2; }
  mkdir -p "$out/work/$t"
  # Fork mode counts the executions of all its workers together.
  [ "$fork" -gt 0 ] && extra=(-fork="$fork" -ignore_crashes=0)
  # The picture readers' bound: no allocation over 8 MB (fuzz/picture_fuzzer.cpp).
  case $t in png|picture_*) extra+=(-malloc_limit_mb=8) ;; esac
  "$out/${t}_fuzzer" "${budget[@]}" "${extra[@]}" -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" "$out/work/$t" "$root/fuzz/corpus/$t" \
    >"$out/logs/$t.log" 2>&1
}

status=0
pids=()
names=()
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge $(( fork > 0 ? jobs / fork : jobs )) ]; do sleep 1; done
  run_one "$t" &
  pids+=($!)
  names+=("$t")
done

printf '%-14s %14s  %s\n' target executions result
for i in "${!pids[@]}"; do
  t="${names[$i]}"
  result=clean
  if ! wait "${pids[$i]}"; then
    status=1
    result="FINDING (see $out/logs/$t.log)"
    grep -aq "libFuzzer: run interrupted" "$out/logs/$t.log" && result="interrupted"
  fi
  # The last progress line holds the executions so far: "#123456 ...".
  runs="$(grep -aoE '^#[0-9]+' "$out/logs/$t.log" | tail -1 | tr -d '#')"
  done_line="$(grep -aoE 'Done [0-9]+ runs' "$out/logs/$t.log" | tail -1 | grep -oE '[0-9]+' || true)"
  [ -n "$done_line" ] && runs="$done_line"
  printf '%-14s %14s  %s\n' "$t" "${runs:-?}" "$result"
done
exit $status
