#!/usr/bin/env bash
# The installed editor (build/install-test/with space, made by
# tests/install_check.sh prefixes) in a real X server, started from an empty
# folder with an empty data home, so that its data can only come from the
# prefix; then the copies that must be passed over, and a damaged installed
# file.
source "$(dirname "$0")/suite_lib.sh"
installed="$E2E_BUILD_DIR/install-test/with space"
[ -x "$installed/bin/tilesmith" ] || fail "no installed program in '$installed'"
PREFIX_COPY="$SCRATCH/moved prefix"  # the prefix moved elsewhere, as a user may
cp -a "$installed" "$PREFIX_COPY"
export HOME=$SCRATCH/home XDG_DATA_HOME=$SCRATCH/home/data
mkdir -p "$HOME" "$XDG_DATA_HOME"
ERR=$SCRATCH/stderr

# run_installed COMMAND...: the editor (an installed one) started in the (empty) work
# directory, its stderr in $ERR.
run_installed() {
  [ -n "$XVFB_PID" ] || start_xvfb 1024x768x24
  cd "$WORK"
  LAUNCH_ERR=$ERR launch "$@"
  [ "$WIN_W" -eq 640 ] || fail "window is $WIN_W wide, expected scale 1"
  xdo windowfocus --sync "$WINDOW"
}
stop_editor() {
  quit_editor
  cd "$SCRATCH"
}
# expect_err LINE...: stderr holds exactly these lines (the fonts are looked
# up in the order the compiler evaluates the loader's arguments, so in any
# order).
expect_err() {
  local want
  want=$(printf '%s\n' "$@" | sed '/^$/d' | sort)
  [ "$(sort "$ERR")" = "$want" ] || fail "stderr is:
$(cat "$ERR")
expected:
$want"
}
searched() {  # the places of the prefix $1, as the search names them
  echo "the current directory, $1/bin, $XDG_DATA_HOME/tilesmith, $1/share/tilesmith"
}

for prefix in "$installed" "$PREFIX_COPY"; do
  step "the editor of '$prefix' in English: its catalogue from the prefix, nothing on stderr"
  run_installed env LANG=en_US.UTF-8 "$prefix/bin/tilesmith"
  expect suite_language_en_editor
  stop_editor
  expect_err
  step "the editor of '$prefix' from an empty folder: the first screen, nothing on stderr"
  run_installed "$prefix/bin/tilesmith"
  expect editor_first_screen
  stop_editor
  expect_err
done

step "unusable copies in the current folder are passed over, each named once"
mkfifo "$WORK/STAND.PAL"
mkdir "$WORK/HFONT.FNT"
head -c 4095 "$installed/share/tilesmith/EFONT.FNT" >"$WORK/EFONT.FNT"
run_installed "$PREFIX_COPY/bin/tilesmith"
expect editor_first_screen
expect_err "tilesmith: ./STAND.PAL: a FIFO, not a regular file; skipped" \
           "tilesmith: ./HFONT.FNT: a directory, not a regular file; skipped" \
           "tilesmith: ./EFONT.FNT: 4095 bytes, too short (at least 4096); skipped"

step "new work with a FIFO named STAND.PAL here does not hang: the first screen again"
press 594 277       # 새작업
point 320 240       # where the pointer starts: the first screen again
expect editor_first_screen
# Once at the start, and once more at least for the new work (held, the
# button repeats it).
[ "$(grep -c "tilesmith: ./STAND.PAL: a FIFO, not a regular file; skipped" "$ERR")" -ge 2 ] ||
  fail "new work did not pass over the FIFO: $(cat "$ERR")"
stop_editor
rm -rf "$WORK"/*

step "a short STAND.PAL here and in the data home: the installed one is used"
head -c 767 "$installed/share/tilesmith/STAND.PAL" >"$WORK/STAND.PAL"
mkdir -p "$XDG_DATA_HOME/tilesmith"
: >"$XDG_DATA_HOME/tilesmith/STAND.PAL"
run_installed "$PREFIX_COPY/bin/tilesmith"
expect editor_first_screen
stop_editor
expect_err "tilesmith: ./STAND.PAL: 767 bytes, too short (at least 768); skipped" \
           "tilesmith: $XDG_DATA_HOME/tilesmith/STAND.PAL: 0 bytes, too short (at least 768); skipped"
rm -rf "$WORK"/* "$XDG_DATA_HOME/tilesmith"

step "a damaged installed STAND.PAL and no other: refused by name, every place named, black as without one"
truncate -s 100 "$PREFIX_COPY/share/tilesmith/STAND.PAL"
run_installed "$PREFIX_COPY/bin/tilesmith"
sleep 0.5
shoot
max=$(convert "$SHOT" -crop "640x480+$WIN_X+$WIN_Y" +repage -format '%[fx:maxima]' info:)
[ "$max" = 0 ] || fail "the window is not all black without a usable STAND.PAL (brightest $max)"
stop_editor
expect_err "tilesmith: $PREFIX_COPY/share/tilesmith/STAND.PAL: 100 bytes, too short (at least 768); skipped" \
           "tilesmith: no usable STAND.PAL; searched $(searched "$PREFIX_COPY")"
echo "installed: first screen from both prefixes, unusable copies passed over and named, a damaged one refused"
