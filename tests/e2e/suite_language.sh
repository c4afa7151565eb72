#!/usr/bin/env bash
# The interface in English, chosen by the locale (LANG=en_US.UTF-8) and by
# --lang en under LANG=C: the editor screen, the tile browser (which says
# how to leave it; Esc leaves it with nothing chosen), the open menu, the
# name box that a click on the translated 저장하기 opens, the question of
# 타일삭제 (undo brings the tile back), the merge's threshold box, both
# pages of the help screen (the first opens with what the program is and how
# to start) and the credits, each against its golden frame. Then the
# original under LANG=C, LANG=ko_KR.UTF-8 and --lang ko over an English
# locale: the golden frames of the original screens, unchanged; and a copy
# of the program whose catalogue is damaged, then missing.
source "$(dirname "$0")/suite_lib.sh"
RIGHT=3
SAVE="504 301" HELP="504 253" NEXT="504 325" DELETE="504 397" BROWSE="594 421" MERGE="594 373"
CREDITS="504 277"

english_session() {
  start_session "$@"
  expect suite_language_en_editor

  step "the tile browser says how to leave it; Esc leaves with nothing chosen"
  menu $BROWSE
  expect suite_language_en_browser plain
  type_keys "" Escape
  point 320 240
  expect suite_language_en_editor

  step "resting on the menu box opens the menu, in English"
  point 560 300
  expect suite_language_en_menu

  step "a click on Save (저장하기) opens the name box"
  menu $SAVE
  type_keys work
  expect suite_language_en_name_box
  type_keys "" Escape

  step "next tile at the last one asks; yes makes tile 2"
  menu $NEXT
  press 500 353
  step "delete asks first, in English; no keeps the tile"
  menu $DELETE
  expect suite_language_en_delete_question
  press 594 353

  step "the merge asks for the greatest R+G+B difference, 0 to 99"
  menu $MERGE
  type_keys 25
  expect suite_language_en_threshold
  type_keys "" Escape

  step "help: what the program is and how to start, then the menu's commands"
  menu $HELP
  expect suite_language_en_help_intro plain
  press 300 300
  step "a click shows the second page: tools, buttons and keys"
  expect suite_language_en_help_keys plain
  press 300 300 $RIGHT

  step "credits: who made it, the fonts' origin and the licence"
  menu $CREDITS
  expect suite_language_en_credits plain
  press 300 300 $RIGHT
  quit_editor
}

step "LANG=en_US.UTF-8"
RUN_AS="env LANG=en_US.UTF-8" english_session
step "--lang en under LANG=C"
english_session --lang en

# The original's screens, as suite_screens sees them.
original_session() {
  start_session "$@"
  expect editor_first_screen
  step "$STEP: the help screen of the original"
  menu $HELP
  expect suite_screens_help plain
  press 100 400 $RIGHT
  expect suite_screens_after_help
  quit_editor
}
step "LANG=C"
original_session
step "LANG=ko_KR.UTF-8"
RUN_AS="env LANG=ko_KR.UTF-8" original_session
step "--lang ko under LANG=en_US.UTF-8"
RUN_AS="env LANG=en_US.UTF-8" original_session --lang ko
step "LANGUAGE=ko:en under LC_ALL=en_GB.UTF-8"
RUN_AS="env LC_ALL=en_GB.UTF-8 LANGUAGE=ko:en" original_session

# A copy of the program whose catalogue beside it is damaged, then missing:
# the original screens, and one line on stderr that says why.
BIN=$SCRATCH/bin
mkdir -p "$BIN/locale/en/LC_MESSAGES"
cp "$E2E_BUILD_DIR/tilesmith" "$E2E_BUILD_DIR/STAND.PAL" "$E2E_BUILD_DIR/HFONT.FNT" "$E2E_BUILD_DIR/EFONT.FNT" "$BIN/"
head -c 100 "$E2E_BUILD_DIR/locale/en/LC_MESSAGES/tilesmith.mo" >"$BIN/locale/en/LC_MESSAGES/tilesmith.mo"
export XDG_DATA_HOME=$SCRATCH/data  # no catalogue there either
# No recovery copy of the sessions above to be named at start.
export XDG_STATE_HOME=$SCRATCH/state
ERR=$SCRATCH/stderr
for state in damaged missing; do
  step "a $state catalogue: the original screens, one line on stderr"
  [ $state = damaged ] || rm "$BIN/locale/en/LC_MESSAGES/tilesmith.mo"
  cd "$WORK"
  LAUNCH_ERR=$ERR launch env LANG=en_US.UTF-8 "$BIN/tilesmith"
  xdo windowfocus --sync "$WINDOW"
  expect editor_first_screen
  menu $HELP
  expect suite_screens_help plain
  press 100 400 $RIGHT
  quit_editor
  [ "$(wc -l <"$ERR")" -eq 1 ] && grep -q "; the original texts are shown\$" "$ERR" ||
    fail "stderr is not one line that says the originals are shown: $(cat "$ERR")"
  case $state in
    damaged) grep -q "^tilesmith: $BIN/locale/en/LC_MESSAGES/tilesmith.mo: damaged" "$ERR" ;;
    missing) grep -q "^tilesmith: no catalogue for 'en' (searched $BIN/locale, $XDG_DATA_HOME/locale" "$ERR" ;;
  esac || fail "stderr: $(cat "$ERR")"
done
