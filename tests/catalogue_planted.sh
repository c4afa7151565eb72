#!/usr/bin/env bash
# The catalogue check catches each fault planted in a copy of po/, and names
# the msgid (and the box, for an overflow):
#   tests/catalogue_planted.sh PO_DIR BUILD_DIR
set -uo pipefail
po=$1 build=$2
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# plant NAME FILE PYTHON-EXPR EXPECTED...: FILE of the copy rewritten by
# the expression (over the text t), then the check must fail with every
# EXPECTED text in its output.
plant() {
  local name=$1 file=$2 expr=$3
  shift 3
  rm -rf "$tmp/po" && cp -r "$po" "$tmp/po"
  python3 - "$tmp/po/$file" "$expr" <<'PY'
import sys
path, expr = sys.argv[1], sys.argv[2]
t = open(path, encoding="utf-8").read()
new = eval(expr)
assert new != t, "the plant changed nothing"
open(path, "w", encoding="utf-8").write(new)
PY
  if bash "$here/catalogue_check.sh" "$tmp/po" "$build" >"$tmp/out" 2>&1; then
    echo "FAIL: $name: the check passed"
    failures=$((failures + 1))
    return
  fi
  local e
  for e in "$@"; do
    if ! grep -qF -- "$e" "$tmp/out"; then
      echo "FAIL: $name: no '$e' in:"
      sed 's/^/    /' "$tmp/out"
      failures=$((failures + 1))
    fi
  done
  echo "ok: $name: $(grep -F -- "$1" "$tmp/out" | head -1)"
}

plant "overflow of the menu box" en.po \
  't.replace("msgid \"메뉴\"\nmsgstr \"Menu\"", "msgid \"메뉴\"\nmsgstr \"The menu of every command\"")' \
  'msgid "메뉴"' 'overflows the menu box'
plant "overflow of a menu column" en.po \
  't.replace("msgstr \"Prev tile\"", "msgstr \"Previous tile\"")' \
  'msgid "이전타일"' "overflows the menu's right column"
plant "overflow of the question box" en.po \
  't.replace("msgstr \"Delete this tile?\"", "msgstr \"Shall this tile be deleted?\"")' \
  'msgid "이번 타일을 지울까요?"' 'overflows the question and notice box'
# Inside the box by its columns, but a pixel on the box's border: below (a
# descender on the line under the label), and at the right.
plant "a descender on the border" en.po \
  't.replace("msgstr \"Current\"", "msgstr \"Currency\"")' \
  'msgid "현재타일"' "overflows the tile panel's label cell" 'leave no blank pixel inside the border'
plant "a letter on the right border" en.po \
  't.replace("msgstr \"Tiles\"", "msgstr \"Tiles  T\"")' \
  'msgid "최대타일"' "overflows the tile panel's label cell" 'leave no blank pixel inside the border'
plant "a translation longer than a screen line" en.po \
  't.replace("msgstr \"Pick\"", "msgstr \"" + "Pick " * 20 + "\"")' \
  'msgid "색추출": its translation is longer than a line of the screen'
plant "a translation missing" en.po \
  't.replace("msgid \"아니오\"\nmsgstr \"No\"\n", "")' \
  'msgid "아니오" is not translated'
plant "an empty translation" en.po \
  't.replace("msgstr \"Yes\"", "msgstr \"\"")' \
  'msgid "예" is not translated'
plant "a fuzzy translation" en.po \
  't.replace("msgid \"확인\"", "#, fuzzy\nmsgid \"확인\"")' \
  'msgid "확인" is marked fuzzy' 'msgid "확인" is not translated'
plant "a character the fonts lack" en.po \
  't.replace("msgstr \"Old RGB\"", "msgstr \"Ancien RVB é\"")' \
  'msgid "이전 RGB": its translation has characters the fonts lack'
plant "a text missing from the template" tilesmith.pot \
  't.replace("msgid \"그림자\"\nmsgstr \"\"\n", "")' \
  'msgid "그림자"' 'po/tilesmith.pot lacks these texts of the code' 'msgid "그림자" is drawn but missing from po/tilesmith.pot'
plant "a text the code no longer has" tilesmith.pot \
  't + "\nmsgid \"없는 글\"\nmsgstr \"\"\n"' \
  'msgid "없는 글"' 'po/tilesmith.pot holds these texts that the code no longer has'
exit $((failures > 0))
