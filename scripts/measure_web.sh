#!/usr/bin/env bash
# Builds the web version and measures it in headless chromium: the size of
# the site and the median of five page loads to the first frame
# (tests/web/measure.mjs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build_web.sh" >/dev/null
cd "$root/tests/web"
exec node measure.mjs
