#!/usr/bin/env bash
# A plain Release build, configured afresh as a user would configure it
# (the tests, fuzzers and benchmarks included), says nothing but its
# progress: no compiler warning, no tool's figures, no other line. Each
# line it prints otherwise is shown.
# Usage: quiet_build.sh <source dir> <build dir, made afresh> <jobs>
set -u
src=$1 dir=$2 jobs=$3
rm -rf "$dir"
status=0
if ! cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release >"$dir.configure" 2>&1; then
    echo "FAIL: configuring:"; cat "$dir.configure"; exit 1
fi
# CMake's own report is lines of "-- "; a warning of it is not.
if grep -v -E '^-- ' "$dir.configure" | grep -q .; then
    echo "FAIL: configuring said more than its report:"; grep -v -E '^-- ' "$dir.configure"; status=1
fi
if ! cmake --build "$dir" -j "$jobs" >"$dir.log" 2>&1; then
    echo "FAIL: the build failed:"; tail -50 "$dir.log"; exit 1
fi
# Make's progress: "[ 42%] Building CXX object ...", "Scanning dependencies
# of target ...", "Consolidate compiler generated dependencies of target ...",
# and CMake's one line for each project configured inside the build (the
# fuzzers', whose report is in a log).
said=$(grep -v -E '^\[ *[0-9]+%\] |^Scanning dependencies of target |^Consolidate compiler generated dependencies of target |^-- [a-z_]+ configure command succeeded\.' "$dir.log")
if [ -n "$said" ]; then
    echo "FAIL: the build said more than its progress:"; echo "$said" | head -60; status=1
else
    echo "ok: $(grep -c '' "$dir.log") lines of progress and nothing else"
fi
[ $status -ne 0 ] || rm -rf "$dir" "$dir.configure" "$dir.log"
exit $status
