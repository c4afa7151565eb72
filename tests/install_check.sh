#!/usr/bin/env bash
# What `cmake --install` leaves in a prefix, checked with the desktop's own
# tools. The prefixes are build/install-test/plain and
# build/install-test/with space (a space in the path, as users' folders have).
#
#   install_check.sh prefixes   installs into both and checks the file list
#   install_check.sh desktop    desktop-file-validate, appstreamcli validate
#   install_check.sh mime       the tile file type as the desktop sees it
#   install_check.sh man        both manual pages render without a warning
set -euo pipefail
build=${E2E_BUILD_DIR:?}
root="$build/install-test"
prefixes=("$root/plain" "$root/with space")

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

case ${1:-} in
prefixes)
  rm -rf "$root"
  for prefix in "${prefixes[@]}"; do
    cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
      { cat "$scratch/install.log" >&2; fail "cmake --install into '$prefix'"; }
    expected=(bin/tilesmith bin/tilekit
              share/tilesmith/STAND.PAL share/tilesmith/HFONT.FNT share/tilesmith/EFONT.FNT
              share/applications/tilesmith.desktop share/mime/packages/tilesmith.xml
              share/man/man1/tilesmith.1.gz share/man/man1/tilekit.1.gz
              share/doc/tilesmith/README.md share/doc/tilesmith/LICENSE share/doc/tilesmith/USER-GUIDE.md
              share/doc/tilesmith/copyright share/doc/tilesmith/changelog.gz
              share/locale/en/LC_MESSAGES/tilesmith.mo)
    for size in 16 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/tilesmith.png"); done
    for f in "${expected[@]}"; do
      [ -f "$prefix/$f" ] || fail "'$prefix' lacks $f"
    done
    for f in bin/tilesmith bin/tilekit; do [ -x "$prefix/$f" ] || fail "$f is not executable"; done
    metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
    [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "'$prefix' has no single metainfo file"
    # Each icon is a PNG of its directory's size, with an alpha channel.
    for size in 16 32 48 64 128 256; do
      icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tilesmith.png"
      what=$(file -b "$icon")
      [[ $what == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "$icon: $what"
    done
    # The supplied files are the build's own.
    for f in STAND.PAL HFONT.FNT EFONT.FNT; do
      cmp -s "$build/$f" "$prefix/share/tilesmith/$f" || fail "'$prefix/share/tilesmith/$f' differs from the build's"
    done
    echo "'$prefix': every file in place"
  done
  ;;
desktop)
  for prefix in "${prefixes[@]}"; do
    desktop-file-validate "$prefix/share/applications/tilesmith.desktop" >"$scratch/out" 2>&1 || true
    [ ! -s "$scratch/out" ] || { cat "$scratch/out" >&2; fail "desktop-file-validate complains"; }
    appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.metainfo.xml >"$scratch/out" 2>&1 ||
      { cat "$scratch/out" >&2; fail "appstreamcli validate fails"; }
    # An info about the reverse-DNS id of the placeholder host is the only
    # note allowed; any warning or error fails.
    ! grep -E '^[EW]:' "$scratch/out" || fail "appstreamcli has warnings"
    # The entry opens a file with the program, under the tile file type
    # that the MIME package defines, and names the installed icon.
    desktop="$prefix/share/applications/tilesmith.desktop"
    grep -qx 'Exec=tilesmith %f' "$desktop" || fail "Exec is not 'tilesmith %f'"
    grep -qx 'Categories=Graphics;2DGraphics;RasterGraphics;' "$desktop" || fail "wrong Categories"
    type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/tilesmith.xml")
    grep -qx "MimeType=$type;" "$desktop" || fail "MimeType is not $type"
    grep -q "<mediatype>$type</mediatype>" "$prefix"/share/metainfo/*.metainfo.xml || fail "metainfo lacks $type"
    grep -qx 'Icon=tilesmith' "$desktop" || fail "Icon is not tilesmith"
  done
  echo "desktop entry and metainfo valid"
  ;;
mime)
  prefix=${prefixes[1]}
  # The package alone in a MIME database of its own, the system's types
  # beside it, as the desktop has them after the package's trigger.
  export XDG_DATA_HOME="$scratch/data" XDG_DATA_DIRS=/usr/share
  mkdir -p "$scratch/data/mime/packages"
  cp "$prefix/share/mime/packages/tilesmith.xml" "$scratch/data/mime/packages/"
  update-mime-database "$scratch/data/mime" 2>"$scratch/err" || { cat "$scratch/err" >&2; fail "update-mime-database"; }
  [ ! -s "$scratch/err" ] || { cat "$scratch/err" >&2; fail "update-mime-database complains"; }
  type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/tilesmith.xml")
  # Works saved by tilekit: a name with the extension, a name without any
  # (the signature alone tells), and the editor's capitals.
  convert -size 32x16 xc:'#336699' -fill '#cc3300' -draw 'point 3,3' "PNG8:$scratch/sheet.png"
  mkdir -p "$scratch/files"
  "$prefix/bin/tilekit" import "$scratch/sheet.png" "$scratch/files/castle.til" >/dev/null
  cp "$scratch/files/castle.til" "$scratch/files/castle"
  cp "$scratch/files/castle.til" "$scratch/files/LEVEL1.TIL"
  printf 'not a tile file\n' >"$scratch/files/notes"
  head -c 19 "$scratch/files/castle" >"$scratch/files/cut"   # one byte short of the signature
  for reader in generic gio; do
    for f in castle.til castle LEVEL1.TIL notes cut; do
      if [ $reader = gio ]; then
        got=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$scratch/files/$f")
      else
        got=$(env -u XDG_CURRENT_DESKTOP xdg-mime query filetype "$scratch/files/$f")
      fi
      case $f in
        notes|cut) [ "$got" != "$type" ] || fail "$reader: $f is taken for a tile file" ;;
        *) [ "$got" = "$type" ] || fail "$reader: $f is '$got', expected $type" ;;
      esac
    done
  done
  echo "tile files known as $type by name and by signature (xdg-mime, generic and gio)"
  ;;
man)
  prefix=${prefixes[1]}
  for page in tilesmith tilekit; do
    for locale in C C.UTF-8; do
      LC_ALL=$locale MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" >"$scratch/out" 2>"$scratch/err" ||
        fail "man $page ($locale) fails: $(cat "$scratch/err")"
      [ ! -s "$scratch/err" ] || { cat "$scratch/err" >&2; fail "man $page ($locale) warns"; }
      grep -q "^NAME" "$scratch/out" && grep -q "^SYNOPSIS" "$scratch/out" && grep -q "^EXIT STATUS" "$scratch/out" ||
        fail "man $page ($locale) lacks a section"
      long=$(awk 'length > 80' "$scratch/out" | head -1)
      [ -z "$long" ] || fail "man $page ($locale) has a line over 80 columns: $long"
    done
  done
  echo "tilesmith(1) and tilekit(1) render at 80 columns without a warning"
  ;;
*)
  fail "usage: install_check.sh prefixes|desktop|mime|man"
  ;;
esac
