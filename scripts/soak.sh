#!/usr/bin/env bash
# The long soak: a million turns of random use under ASan and UBSan.
#   scripts/soak.sh [turns] [seed]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" >/dev/null
cmake -S "$here" -B "$here/build-asan" -DTILESMITH_SANITIZE=ON -DTILESMITH_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build-asan" -j "$(nproc)" --target tilesmith_tests supplied_files
cd "$here/build-asan"
TILESMITH_SOAK_TURNS="${1:-1000000}" TILESMITH_SOAK_SEED="${2:-20261222}" \
  ./tilesmith_tests --gtest_filter='Soak.*'
