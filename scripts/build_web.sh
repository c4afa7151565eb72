#!/usr/bin/env bash
# Builds the web version into build-web/site/: index.html with its script and
# styles, tilesmith.js and tilesmith.wasm (the supplied files built in). The
# folder is the whole site; nothing else is fetched. Needs the native build
# (scripts/setup.sh makes it in build/; TILESMITH_BUILD_DIR names another),
# which makes the supplied files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-web"
# Debian's Emscripten runs its JavaScript optimiser on node with the
# system's modules (acorn).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

native="${TILESMITH_BUILD_DIR:-$root/build}"
[ -f "$native/CMakeCache.txt" ] || { echo "no native build in $native: run scripts/setup.sh first" >&2; exit 1; }
cmake --build "$native" --target supplied_files catalogues >/dev/null
# zlib, libpng and libimagequant from Debian's sources, built once.
"$root/scripts/web_deps.sh" build
emcmake cmake -S "$root/platform/web" -B "$out/wasm" -DTILESMITH_SUPPLIED_DIR="$native" \
  -DTILESMITH_WEB_DEPS="$out/deps/prefix" -DCMAKE_COMPILE_WARNING_AS_ERROR="${TILESMITH_WERROR:-OFF}" >/dev/null 2>&1
cmake --build "$out/wasm" -j "$(nproc 2>/dev/null || echo 2)"

rm -rf "$out/site.new"
mkdir -p "$out/site.new"
python3 "$root/scripts/guide_to_html.py" "$root/docs/USER-GUIDE.md" "$out/site.new/user-guide.html"
cp "$root/web/index.html" "$out/wasm/tilesmith.js" "$out/wasm/tilesmith.wasm" "$out/site.new/"
# The page's own scripts, one file in the order they run (each is a function
# of its own), fetched while the program starts and run after its first
# frame (web/index.html).
cat "$root/web/page.js" "$root/web/recovery.js" "$root/web/sheets.js" "$root/web/lang.js" >"$out/site.new/page.js"
rm -rf "$out/site"
mv "$out/site.new" "$out/site"
echo "web site in $out/site ($(du -cb "$out/site"/* | tail -1 | cut -f1) bytes)"
