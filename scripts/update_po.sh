#!/usr/bin/env bash
# Extracts every text of the program (each TR("...") of its sources) into
# po/tilesmith.pot, and merges the new template into every po/<language>.po.
#   scripts/update_po.sh           # write po/tilesmith.pot, msgmerge the .po files
#   scripts/update_po.sh --pot F   # only extract, into F (the catalogue check uses it)
# See docs/TRANSLATING.md.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
pot=po/tilesmith.pot
[ "${1:-}" = --pot ] && pot=$2

# Product sources only, in a fixed order, so that the template changes only
# when a text does.
mapfile -t sources < <(find app colour gfx input state programs -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=TR --add-comments=TRANSLATORS: \
  --package-name=tilesmith --package-version=1.0 --msgid-bugs-address= --no-wrap --sort-by-file \
  -o "$pot.body" "${sources[@]}" 2>/dev/null
# xgettext's own header (dates, placeholders) makes way for a fixed one.
sed -i '1,/^$/d' "$pot.body"
{
  cat <<'HEADER'
# The texts of tilesmith's screens. Each msgid is the original Korean text as
# the code writes it; each msgstr is drawn in the same place with the 8 x 16
# Latin font (printable ASCII) or as Hangul syllables, and must fit the box
# that the text's place names (app/language/text_places.cpp). See docs/TRANSLATING.md.
#, fuzzy
msgid ""
msgstr ""
"Project-Id-Version: tilesmith 1.0\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
  cat "$pot.body"
} >"$pot"
rm -f "$pot.body"
[ "${1:-}" = --pot ] && exit 0

for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap --sort-by-file "$po" "$pot"
done
echo "po/tilesmith.pot: $(grep -c '^msgid "[^"]' "$pot") texts"
