#!/usr/bin/env bash
# The C libraries of the web build, from Debian's own sources: zlib and
# libpng (tilekit's sheets and the PNG pictures) and libimagequant (the
# display palette of a PNG picture that has none), compiled with Emscripten
# into static libraries under build-web/deps/prefix/.
#   scripts/web_deps.sh fetch   the Debian source packages into build-web/deps/src/
#   scripts/web_deps.sh build   fetches what is missing, then builds what is missing
# The sources come through `apt-get source`, which needs deb-src entries for
# bookworm (scripts/setup.sh adds them). A library is built once; remove
# build-web/deps/ to build them again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="$root/build-web/deps"
src="$deps/src"
prefix="$deps/prefix"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs=$(( $(nproc 2>/dev/null || echo 2) < 8 ? $(nproc 2>/dev/null || echo 2) : 8 ))

# Debian source package, and the folder apt-get source unpacks it into.
PACKAGES=("zlib zlib-1.2.13.dfsg" "libpng1.6 libpng1.6-1.6.39" "libimagequant libimagequant-2.17.0")

fetch() {
  mkdir -p "$src"
  for entry in "${PACKAGES[@]}"; do
    set -- $entry
    [ -d "$src/$2" ] && continue
    if ! apt-cache showsrc "$1" 2>/dev/null | grep '^Package:' >/dev/null; then
      echo "no Debian sources of $1 known to apt: run scripts/setup.sh (as root) first" >&2
      exit 1
    fi
    echo "fetching the Debian sources of $1"
    # The newest version first; a mirror without the security updates'
    # sources still has bookworm's own.
    (cd "$src" && { apt-get source -qq "$1" >/dev/null 2>&1 || apt-get source -qq "$1/bookworm" >/dev/null; })
    [ -d "$src/$2" ] || { echo "apt-get source $1 did not give $src/$2" >&2; exit 1; }
  done
}

# Runs a library's build with everything it prints in build-web/deps/NAME.log,
# shown only when it fails: the tools' own lines (emconfigure's commands, the
# archiver's notes) are not the project's to show. Each build is one chain of
# steps, in a subshell of its own (its cd stays there).
logged() {
  local name=$1; shift
  if ! ("$@") >"$deps/$name.log" 2>&1; then
    tail -40 "$deps/$name.log" >&2
    echo "building $name for the web failed; all it printed is in $deps/$name.log" >&2
    exit 1
  fi
}

build_zlib() {
  cd "$src/zlib-1.2.13.dfsg" && { make distclean || true; } &&
    CFLAGS=-Os emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a &&
    cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/"
}

build_libpng() {
  emcmake cmake -S "$src/libpng1.6-1.6.39" -B "$deps/libpng-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE=-Os -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON &&
    cmake --build "$deps/libpng-build" -j "$jobs" &&
    cmake --install "$deps/libpng-build"
}

# Its own Makefile's static library, without SSE and OpenMP, at -Os.
build_libimagequant() {
  cd "$src/libimagequant-2.17.0" && rm -f ./*.o libimagequant.a config.mk &&
    CC=emcc emconfigure ./configure --disable-sse --extra-cflags=-Os &&
    emmake make -j "$jobs" static &&
    cp libimagequant.a "$prefix/lib/" && cp libimagequant.h "$prefix/include/"
}

build() {
  fetch
  mkdir -p "$prefix/lib" "$prefix/include"
  for library in zlib:libz.a libpng:libpng16.a libimagequant:libimagequant.a; do
    name=${library%%:*}
    [ -f "$prefix/lib/${library#*:}" ] && continue
    echo "building $name for the web"
    logged "$name" "build_$name"
  done
}

case "${1:-build}" in
  fetch) fetch ;;
  build) build ;;
  *) echo "usage: scripts/web_deps.sh fetch|build" >&2; exit 2 ;;
esac
