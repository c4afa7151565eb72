#!/usr/bin/env bash
# Time to the Debian package after ./run: the commit is exported into a new
# folder under /tmp, configured and built as ./run builds it (the editor and
# its supplied files; scripts/setup.sh with TILESMITH_SETUP=editor), and then
# the package is made; the time runs from the start of that command to its
# end. The folder is removed afterwards.
#
#   scripts/measure_package.sh [runs, default 3] [commit, default HEAD] [command]
# The command is run in the build folder; by default the package target,
#   cmake --build . -j8 --target package
# ("cpack -G DEB" gives what the package took before that target built only
# the package's files; cpack shows none of the build's lines). Prints every
# run, with the compile lines it showed and the load average, and the median.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
commit=${2:-HEAD}
command=${3:-cmake --build . -j8 --target package}
work=$(mktemp -d /tmp/tilesmith-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

times=()
for ((run = 1; run <= runs; run++)); do
  rm -rf "$work/tree"
  mkdir "$work/tree"
  git -C "$here" archive "$commit" | tar -x -C "$work/tree"
  cmake -S "$work/tree" -B "$work/tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILESMITH_CHECKS=OFF \
    >"$work/configure.log" 2>&1
  cmake --build "$work/tree/build" -j8 --target tilesmith supplied_files >"$work/build.log"
  start=$(date +%s%N)
  (cd "$work/tree/build" && $command) >"$work/package.log" 2>&1 ||
    { tail -20 "$work/package.log" >&2; exit 1; }
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  ls "$work/tree/build"/tilesmith_*.deb >/dev/null
  echo "run $run: $elapsed ms ($(grep -c "Building CXX" "$work/package.log" || true) compile lines shown, load $(cut -d" " -f1 /proc/loadavg))"
  times+=("$elapsed")
done
echo "median: $(median "${times[@]}") ms"
