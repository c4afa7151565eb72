#!/usr/bin/env bash
# The Debian package on this machine, as a user gets it (root; it installs
# the package and removes it again, so it is not part of ./test):
#   build, the package target, lintian, apt-get install -y ./tilesmith_*.deb,
#   tilesmith started from a folder of /tmp under Xvfb with its screen
#   compared with the golden first screen, the desktop's view of the
#   installed files, apt-get remove -y tilesmith.
#
#   scripts/deb_check.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "run as root: it installs and removes the package" >&2; exit 1; }
if dpkg-query -W -f='${Status}' tilesmith 2>/dev/null | grep -q 'install ok installed'; then
  echo "tilesmith is installed already; remove it first, this check removes what it installs" >&2
  exit 1
fi

echo "== build"
"$here/scripts/setup.sh" >/dev/null
cd "$here/build"
rm -f tilesmith_*.deb
echo "== cmake --build build --target package"
cmake --build . --target package | grep -E '^CPack: - package'
deb=$(ls tilesmith_*.deb)
dpkg-deb -f "$deb" Package Version Architecture Depends Section

echo "== lintian $deb"
lintian --pedantic -I "$deb" 2>&1 | grep -v '^running with root privileges' || true
if lintian "$deb" 2>/dev/null | grep -qE '^E:'; then
  echo "FAIL: lintian reports errors" >&2
  exit 1
fi

removed=no
cleanup() {
  cleanup_e2e
  rm -rf "$work"
  if [ $removed = no ]; then apt-get remove -y -qq tilesmith >/dev/null 2>&1 || true; fi
}
source "$here/tests/e2e/window_lib.sh"
work=$(mktemp -d /tmp/tilesmith-deb.XXXXXX)
trap cleanup EXIT

echo "== apt-get install -y ./$deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install"; }
dpkg-query -W -f='${Package} ${Version} ${Status}\n' tilesmith
command -v tilesmith tilekit

echo "== tilesmith started in $work/empty under Xvfb"
mkdir "$work/empty" "$work/data"
start_xvfb 1024x768x24
cd "$work/empty"
XDG_DATA_HOME="$work/data" LAUNCH_ERR="$work/stderr" launch tilesmith
shot="$work/shot.ppm"
ok=no
for ((i = 0; i < 60; i++)); do
  import -window root -depth 8 "$shot"
  # The comparison draws the credits line with the build's fonts.
  if (cd "$here/build" && "$E2E_TOOL_DIR/screen_compare" "$shot" "$here/tests/golden/editor_first_screen.png" \
        "$WIN_X" "$WIN_Y" 1 2>"$work/why"); then ok=yes; break; fi
  sleep 0.05
done
[ $ok = yes ] || { cat "$work/why" >&2; fail "the window does not show the first screen"; }
echo "window ${WIN_W}x${WIN_H}: the golden first screen (tests/golden/editor_first_screen.png)"
[ ! -s "$work/stderr" ] || { cat "$work/stderr" >&2; fail "tilesmith printed on stderr"; }
echo "stderr: empty (STAND.PAL and the fonts found in /usr/share/tilesmith)"
kill "$EDITOR_PID"
wait "$EDITOR_PID" 2>/dev/null || true
EDITOR_PID=""

echo "== the desktop's view of the installed files"
desktop-file-validate /usr/share/applications/tilesmith.desktop && echo "desktop-file-validate: clean"
convert -size 16x16 xc:'#336699' "PNG8:$work/sheet.png"
tilekit import "$work/sheet.png" "$work/CASTLE" >/dev/null
echo "xdg-mime query filetype CASTLE (a tile file, no extension): $(xdg-mime query filetype "$work/CASTLE")"
echo "xdg-mime query default application/x-tilesmith-tiles: $(xdg-mime query default application/x-tilesmith-tiles)"
MANWIDTH=80 man --warnings tilesmith 2>&1 >/dev/null | head -5
echo "man tilesmith: $(MANWIDTH=80 man tilesmith 2>/dev/null | sed -n 4p | sed 's/^ *//')"

echo "== apt-get remove -y tilesmith"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tilesmith >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get remove"; }
removed=yes
if command -v tilesmith >/dev/null || [ -e /usr/share/tilesmith ]; then fail "files left after the removal"; fi
echo "removed: no tilesmith on PATH, no /usr/share/tilesmith"
echo "deb check passed"
