#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12, as root) and builds
# into build/: everything, or only the targets named.
#   scripts/setup.sh [TARGET...]
# Run by ./test (everything) and ./run (the editor and its supplied files).
# TILESMITH_SETUP=editor|web|all (default all) chooses the packages.
set -euo pipefail

TILESMITH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# What configuring and building the editor needs; what the tests add; what
# the web build adds. ./run asks for the first (and the third with --web),
# ./test for all of them.
PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libxext-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev libpng-dev libimagequant-dev libsdl2-image-dev libsystemd-dev unifont python3 gettext)
TEST_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick netpbm python3-pil clang libclang-rt-14-dev valgrind strace
               desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
               libglib2.0-bin man-db file lintian dpkg-dev fakeroot chromium tiled libxml2-utils
               libglib2.0-dev dbus-daemon xdg-desktop-portal xdg-desktop-portal-gtk openbox python3-dbus python3-gi)
# (dpkg-dev for `apt-get source` of the libraries the web build compiles;
# tiled and libxml2-utils read tilekit's tilesets back; the desktop's file
# chooser, its recent files, a portal of the tests' own and a window
# manager for fullscreen: the window tests run them on their own X server
# and bus.)
# Pillow makes the maps' test pictures.
TEST_PACKAGES+=(python3-pil)
WEB_PACKAGES=(emscripten node-acorn dpkg-dev)
case "${TILESMITH_SETUP:-all}" in
  all) PACKAGES+=("${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}") ;;
  web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
  editor) ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The browser tests' driver comes from npm; a node that brings its own npm will do.
[ "${TILESMITH_SETUP:-all}" != all ] || command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root (or install these packages first): ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  apt-get install -o DPkg::Lock::Timeout=900 -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The web build compiles zlib, libpng and libimagequant from Debian's own
# source packages (scripts/web_deps.sh): apt needs to know bookworm's
# sources for `apt-get source`.
if [ "${TILESMITH_SETUP:-all}" != editor ] && ! apt-cache showsrc zlib 2>/dev/null | grep '^Package:' >/dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Run as root (or add deb-src entries for bookworm to apt's sources)" >&2
    exit 1
  fi
  echo "Adding Debian's source packages (deb-src) to apt's sources"
  cat >/etc/apt/sources.list.d/tilesmith-deb-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get -o DPkg::Lock::Timeout=900 update -qq
fi
[ "${TILESMITH_SETUP:-all}" = editor ] || "$TILESMITH_ROOT/scripts/web_deps.sh" fetch

jobs=$(nproc 2>/dev/null || echo 2)
# The tests, fuzzers and benchmarks belong to a plain build (and so to the
# package target) only for the whole setup; after ./run the package target
# builds just what the package holds.
checks=OFF
[ "${TILESMITH_SETUP:-all}" != all ] || checks=ON
# TILESMITH_WERROR=ON (./test sets it) makes every warning an error.
cmake -S "$TILESMITH_ROOT" -B "$TILESMITH_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTILESMITH_CHECKS=$checks -DCMAKE_COMPILE_WARNING_AS_ERROR="${TILESMITH_WERROR:-OFF}" >/dev/null
cmake --build "$TILESMITH_ROOT/build" -j "$jobs" ${1:+--target "$@"}

# playwright-core for the browser tests, as package-lock.json pins it; only
# for the whole build that the tests use.
web_tests="$TILESMITH_ROOT/tests/web"
if [ $# -eq 0 ] && [ ! "$web_tests/node_modules/.package-lock.json" -nt "$web_tests/package-lock.json" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
