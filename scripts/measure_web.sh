#!/usr/bin/env bash
# Builds the web version and measures it in headless chromium, in one run:
# the size of the site, and the load to the first frame of the editor beside
# that of a bare page drawing the same 640 x 480 image (tests/web/measure.mjs),
# medians of LOADS loads of each (default 11).
#   scripts/measure_web.sh [LOADS] [SITE...]   (other builds of the site, compared in the same run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build_web.sh" >/dev/null
# Folders named relative to where the script was started.
args=()
for a in "$@"; do
  if [ -d "$a" ]; then args+=("$(cd "$a" && pwd)"); else args+=("$a"); fi
done
cd "$root/tests/web"
exec node measure.mjs "${args[@]}"
