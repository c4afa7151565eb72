#!/usr/bin/env bash
# Builds and runs the benchmarks: scripts/bench.sh [benchmark filter]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
cd "$here/build"
exec ./tilesmith_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  ${1:+--benchmark_filter="$1"}
