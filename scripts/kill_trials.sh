#!/usr/bin/env bash
# Many random kill -9 trials of the recovery copy (tests/e2e/suite_recovery_trials.sh),
# as ./test runs a few:
#   scripts/kill_trials.sh [TRIALS] [SEED]    # 50 trials unless told
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build}"
cmake --build "$build" -j8 --target tilesmith >/dev/null
cd "$build"
env E2E_BUILD_DIR="$build" E2E_TOOL_DIR="$build/e2e" RECOVERY_TRIALS="${1:-50}" ${2:+RECOVERY_SEED="$2"} \
  bash "$here/tests/e2e/suite_recovery_trials.sh"
