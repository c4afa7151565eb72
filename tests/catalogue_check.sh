#!/usr/bin/env bash
# The catalogues of a po/ folder against the program:
#   tests/catalogue_check.sh PO_DIR BUILD_DIR
# po/tilesmith.pot must hold exactly the texts extracted from the code now;
# every po/<language>.po must pass msgfmt --check, translate every text (no
# fuzzy, empty or missing entry) with characters the fonts draw, and keep
# each translation inside the inner edges of its box (build/catalogue_check).
# Every fault names the msgid, and the box where one is overflowed.
set -uo pipefail
po=$1 build=$2
here="$(cd "$(dirname "$0")/.." && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

"$here/scripts/update_po.sh" --pot "$tmp/extracted.pot"
# A Korean text outside TR would be drawn untranslated and escape the
# template: the texts of screens are TR("..."), _johab is for gfx alone.
if (cd "$here" && grep -rn --include='*.cpp' --include='*.h' '"_johab' app colour input state programs); then
  echo "texts above are drawn without TR: write TR(\"...\") and run scripts/update_po.sh"
  status=1
fi
# Each way round: a text in the code but not in the template, and a text in
# the template that the code no longer has (both written with --no-wrap, one
# line per msgid).
ids() { msgcat --no-wrap "$1" | grep '^msgid "..*"$' | LC_ALL=C sort -u; }
ids "$po/tilesmith.pot" >"$tmp/template.ids"
ids "$tmp/extracted.pot" >"$tmp/code.ids"
if LC_ALL=C comm -13 "$tmp/template.ids" "$tmp/code.ids" | grep .; then
  echo "po/tilesmith.pot lacks these texts of the code; run scripts/update_po.sh"
  status=1
fi
if LC_ALL=C comm -23 "$tmp/template.ids" "$tmp/code.ids" | grep .; then
  echo "po/tilesmith.pot holds these texts that the code no longer has; run scripts/update_po.sh"
  status=1
fi

msgen "$po/tilesmith.pot" 2>/dev/null | msgfmt -o "$tmp/template.mo" - || { echo "po/tilesmith.pot does not compile"; status=1; }
catalogues=()
for file in "$po"/*.po; do
  language=$(basename "$file" .po)
  if ! msgfmt --check -o "$tmp/$language.mo" "$file" 2>"$tmp/fmt"; then
    cat "$tmp/fmt"
    echo "$language: msgfmt --check fails"
    status=1
    continue
  fi
  # msgfmt leaves out fuzzy entries: say which, by msgid.
  msgattrib --only-fuzzy --no-obsolete "$file" 2>/dev/null | sed -n 's/^msgid "\(..*\)"$/'"$language"': msgid "\1" is marked fuzzy/p'
  catalogues+=("$language=$tmp/$language.mo")
done
"$build/catalogue_check" "$build/EFONT.FNT" "$tmp/template.mo" "${catalogues[@]}" || status=1
exit $status
