#!/usr/bin/env bash
# Writes the seed corpora of the picture families' fuzz targets,
# fuzz/corpus/picture_<family>/, from the pictures that the tools make for
# the tests (tests/pictures/make_pictures.sh: ImageMagick, Pillow, netpbm),
# each seed a picture of one family. Run by hand after a change of the
# pictures:   fuzz/make_picture_seeds.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
bash "$root/tests/pictures/make_pictures.sh" "$made"
family_of() {
  case $1 in
    *.bmp) echo bmp ;; *.pcx) echo pcx ;; *.gif) echo gif ;; *.lbm) echo iff ;; *.tga) echo tga ;;
    *.qoi) echo qoi ;; *.ppm|*.pgm|*.pbm) echo pnm ;; *.webp) echo webp ;; *.jpg) echo jpeg ;; *.tif) echo tiff ;;
  esac
}
while read -r file _; do
  [[ $file == \#* ]] && continue
  family=$(family_of "$file")
  mkdir -p "$root/fuzz/corpus/picture_$family"
  cp "$made/$file" "$root/fuzz/corpus/picture_$family/${file%.*}"
done < "$root/tests/pictures/cases"
