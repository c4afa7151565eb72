#!/usr/bin/env bash
# A text with a character that has no Johab form must stop the build, and a
# text of ASCII and modern syllables must compile.
# Usage: johab_reject.sh <c++ compiler> <source dir>
set -u
cxx=$1 src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0

compile() {  # text -> compiler output; status of the compiler
    printf '#include "gfx/johab.h"\nconst char* text = "%s"_johab;\n' "$1" >"$dir/t.cpp"
    "$cxx" -std=c++20 -fsyntax-only -I"$src" "$dir/t.cpp" >"$dir/out" 2>&1
}

for text in '가나다 ABC 힣' '' '~^;()' ; do
    if ! compile "$text"; then
        echo "FAIL: \"$text\" should compile:"; cat "$dir/out"; status=1
    fi
done
# Latin-1, a compatibility jamo, a conjoining jamo, a syllable-block neighbour
# (U+D7B0), a four-byte character, and broken UTF-8 (a lone lead byte).
for text in 'é' 'ㄱ' 'ᄀ' 'ힰ' '😀' '가é' $'\xea' $'\xea\xb0'; do
    if compile "$text"; then
        echo "FAIL: \"$text\" compiled"; status=1
    elif ! grep -q not_a_johab_character "$dir/out"; then
        echo "FAIL: \"$text\" failed for another reason:"; cat "$dir/out"; status=1
    fi
done
exit $status
