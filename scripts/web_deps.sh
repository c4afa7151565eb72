#!/usr/bin/env bash
# The C libraries of the web build, from Debian's own sources: zlib and
# libpng (tilekit's sheets and the PNG pictures), libimagequant (the
# display palette of a picture that has none), and SDL2's core with
# SDL2_image's decoders that need no other library (BMP, GIF, IFF, PCX, PNM,
# QOI, TGA: the picture formats besides PNG), compiled with Emscripten into
# static libraries under build-web/deps/prefix/.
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
PACKAGES=("zlib zlib-1.2.13.dfsg" "libpng1.6 libpng1.6-1.6.39" "libimagequant libimagequant-2.17.0"
          "libsdl2 libsdl2-2.26.5+dfsg" "libsdl2-image libsdl2-image-2.6.3+dfsg")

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

# Surfaces, pixel formats and RWops alone: no subsystem of SDL's is started
# in the web build (the page is its own binding). SDL_LEAN_AND_MEAN leaves
# out the blitters, run-length surfaces and YUV, which no decoder here
# uses (14 KB of the module).
build_sdl2() {
  local off=()
  for s in AUDIO VIDEO RENDER EVENTS JOYSTICK HAPTIC HIDAPI POWER THREADS TIMERS SENSOR LOCALE MISC FILESYSTEM LOADSO; do
    off+=("-DSDL_$s=OFF")
  done
  emcmake cmake -S "$src/libsdl2-2.26.5+dfsg" -B "$deps/sdl2-build" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS_RELEASE=-Os -DSDL_LEAN_AND_MEAN=1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF "${off[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build "$deps/sdl2-build" -j "$jobs" &&
    cmake --install "$deps/sdl2-build"
}

# Every source but the Windows one, the formats that need no other library
# enabled; the others compile to loaders that refuse. Only a GIF's first
# frame is read: its reader's composing of later frames, the one use of
# SDL's blitters (150 KB of the module), goes to four functions that refuse.
build_sdl2_image() {
  local image="$src/libsdl2-image-2.6.3+dfsg" out="$deps/sdl2-image-build" objects=()
  local frames=(-DSDL_ConvertSurfaceFormat=web_no_convert -DSDL_UpperBlit=web_no_blit -DSDL_FillRect=web_no_fill
                -DSDL_DuplicateSurface=web_no_copy)
  mkdir -p "$out"
  cat >"$out/no_frames.c" <<'CODE'
#include "SDL.h"
SDL_Surface* web_no_convert(SDL_Surface* s, Uint32 f, Uint32 g) { (void)s; (void)f; (void)g; return NULL; }
int web_no_blit(SDL_Surface* s, const SDL_Rect* a, SDL_Surface* d, SDL_Rect* b) { (void)s; (void)a; (void)d; (void)b; return -1; }
int web_no_fill(SDL_Surface* d, const SDL_Rect* r, Uint32 c) { (void)d; (void)r; (void)c; return -1; }
SDL_Surface* web_no_copy(SDL_Surface* s) { (void)s; return NULL; }
CODE
  for c in "$image"/IMG*.c "$out/no_frames.c"; do
    [ "$(basename "$c")" = IMG_WIC.c ] && continue
    local extra=()
    [ "$(basename "$c")" = IMG_gif.c ] && extra=("${frames[@]}")
    emcc -Os -c "$c" -o "$out/$(basename "$c" .c).o" -I"$image" -I"$prefix/include/SDL2" "${extra[@]}" \
      -DLOAD_BMP -DLOAD_GIF -DLOAD_LBM -DLOAD_PCX -DLOAD_PNM -DLOAD_QOI -DLOAD_TGA || return 1
    objects+=("$out/$(basename "$c" .c).o")
  done
  emar rcs "$prefix/lib/libSDL2_image.a" "${objects[@]}" &&
    cp "$image/SDL_image.h" "$prefix/include/SDL2/"
}

build() {
  fetch
  mkdir -p "$prefix/lib" "$prefix/include"
  for library in zlib:libz.a libpng:libpng16.a libimagequant:libimagequant.a sdl2:libSDL2.a \
                 sdl2_image:libSDL2_image.a; do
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
