#!/usr/bin/env bash
# The pictures of every format the editor reads, each made by a real tool
# (ImageMagick, Pillow from Debian's python3-pil, netpbm) from one small
# sprite sheet, and beside each the same picture as the tool itself reads it
# back, as a PNG: indexed where it has at most 256 colours, else RGBA.
# tests/picture_formats_test.cpp reads both and compares them.
#
#   tests/pictures/make_pictures.sh OUT_DIR
#
# Writes OUT_DIR/NAME.EXT and OUT_DIR/NAME.ref.png for every case, and
# OUT_DIR/cases, one "NAME.EXT TOLERANCE" line each: 0 for a picture whose
# colours must come out exactly, 1 for one whose decoders may round apart
# (colours once multiplied by their alpha), L for a lossy one. The cases
# must be those of tests/pictures/cases, which the test lists.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out=$1
mkdir -p "$out"
cd "$out"
py=/usr/bin/python3  # Debian's, with Pillow

# The sheet: 48 x 32 (three by two cells), 15 colours with low bits set,
# the lower right cell all index 0; and the same with that cell
# transparent, a few pixels of alpha 100 (transparent) and 200 (opaque).
"$py" - <<'EOF'
from PIL import Image
W, H = 48, 32
colours = [(0, 0, 0), (255, 255, 255), (201, 35, 67), (33, 145, 201), (250, 210, 9), (77, 177, 61),
           (141, 77, 197), (237, 133, 29), (99, 99, 99), (181, 181, 181), (13, 61, 121), (121, 13, 61),
           (61, 121, 13), (245, 185, 161), (21, 233, 187), (187, 21, 233)]
palette = [v for c in colours for v in c] + [0] * (768 - 3 * len(colours))
sheet = Image.new('P', (W, H))
sheet.putpalette(palette)
px = sheet.load()
for y in range(H):
    for x in range(W):
        cx, cy = x // 16, y // 16
        px[x, y] = 0 if (cx, cy) == (2, 1) else ((x * 3 + y * 5) // 4 + cx * 5 + cy * 7) % 15 + 1
sheet.save('sheet16.png')
sheet.convert('RGB').save('sheet_rgb.png')
rgba = sheet.convert('RGBA')
p = rgba.load()
for y in range(H):
    for x in range(W):
        r, g, b, a = p[x, y]
        if (x // 16, y // 16) == (2, 1):
            p[x, y] = (0, 0, 0, 0)
        elif (x + 2 * y) % 13 == 0:
            p[x, y] = (r, g, b, 100)
        elif (x + 2 * y) % 13 == 1:
            p[x, y] = (r, g, b, 200)
rgba.save('sheet_rgba.png')
# Black and white, for the 1-bit kinds.
sheet.point(lambda v: 255 if v % 2 else 0).convert('1').save('sheet2.png')
# Colours of 5 bits a channel, for the 16-bit kinds.
five = Image.new('RGB', (W, H))
f = five.load()
for y in range(H):
    for x in range(W):
        v = (x * 3 + y * 5) // 4 % 32
        f[x, y] = ((v * 255 + 15) // 31, ((31 - v) * 255 + 15) // 31, ((v * 7 % 32) * 255 + 15) // 31)
five.save('sheet_5bit.png')
EOF

cases=()
# case NAME.EXT LOSSY REFERENCE-MAKER...: the file is made before; the
# reference is the tool's own reading of it.
add() { cases+=("$1 $2"); }
im_ref() { convert "$1" "$2${1%.*}.ref.png"; }  # FILE PNG8: or PNG32:
# A file Pillow wrote, as Pillow reads it (a palette picture stays one).
pil_ref() { "$py" -c "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], 'PNG')" "$1" "${1%.*}.ref.png"; }

# BMP of every kind the tools write.
convert sheet2.png -monochrome BMP3:bmp1.bmp
convert sheet16.png -colors 16 -compress none BMP3:bmp4.bmp
convert sheet16.png -colors 16 BMP2:bmp4_core.bmp
convert sheet16.png bmp8_rle_v5.bmp                       # what "convert in.png out.bmp" gives: RLE8, V5 header
convert sheet16.png -compress none bmp8_v5.bmp
convert sheet16.png -compress RLE BMP3:bmp8_rle.bmp
convert sheet16.png -compress none BMP3:bmp8_small.bmp    # the original layout but not 640 x 480
convert sheet_5bit.png -type TrueColor -define bmp:subtype=RGB565 bmp16_565.bmp
convert sheet_5bit.png -type TrueColor -define bmp:subtype=RGB555 bmp16_555.bmp
"$py" -c "from PIL import Image; Image.open('sheet_rgb.png').save('bmp24.bmp')"
convert sheet_rgba.png -type TrueColorAlpha bmp32_alpha.bmp
pngtopnm sheet16.png | ppmtobmp -os2 -bpp 8 > bmp8_core.bmp 2>/dev/null
bmptopnm bmp8_core.bmp 2>/dev/null | pnmtopng > bmp8_core.ref.png
for f in bmp1 bmp4 bmp4_core bmp8_rle_v5 bmp8_v5 bmp8_rle bmp8_small; do im_ref $f.bmp PNG8:; add $f.bmp 0; done
for f in bmp16_565 bmp16_555 bmp32_alpha; do im_ref $f.bmp PNG32:; add $f.bmp 0; done
pil_ref bmp24.bmp; add bmp24.bmp 0; add bmp8_core.bmp 0

# PCX: 1 bit (Pillow), 4 planes of a bit (netpbm), 8 bits (ImageMagick,
# Pillow, and an odd width whose rows carry a padding byte), 24 bits in
# three planes.
"$py" -c "from PIL import Image; Image.open('sheet2.png').convert('1').save('pcx1.pcx')"
pngtopnm sheet16.png | ppmtopcx > pcx4.pcx 2>/dev/null
convert sheet16.png pcx8.pcx
"$py" -c "from PIL import Image; Image.open('sheet16.png').save('pcx8_pil.pcx')"
convert sheet16.png -crop 47x32+0+0 +repage pcx8_odd.pcx
convert sheet16.png -type TrueColor pcx24.pcx
pcxtoppm pcx4.pcx 2>/dev/null | pnmtopng > pcx4.ref.png
for f in pcx1 pcx8_pil; do pil_ref $f.pcx; add $f.pcx 0; done
for f in pcx8 pcx8_odd; do im_ref $f.pcx PNG8:; add $f.pcx 0; done
im_ref pcx24.pcx PNG32:; add pcx24.pcx 0; add pcx4.pcx 0

# GIF: plain, with a transparent colour, and the first frame of two.
convert sheet16.png gif.gif
convert sheet_rgba.png -channel A -threshold 50% +channel gif_clear.gif
convert sheet16.png \( sheet16.png -negate \) -loop 0 gif_frames.gif
"$py" -c "from PIL import Image; Image.open('sheet16.png').save('gif_pil.gif')"
for f in gif gif_clear; do im_ref $f.gif PNG8:; add $f.gif 0; done
pil_ref gif_pil.gif; add gif_pil.gif 0
convert 'gif_frames.gif[0]' PNG8:gif_frames.ref.png; add gif_frames.gif 0

# IFF ILBM (netpbm): 4 bit planes, 24, and hold-and-modify of 6 and 8 planes.
pngtopnm sheet16.png | ppmtoilbm > iff4.lbm 2>/dev/null
pngtopnm sheet_rgb.png | ppmtoilbm -24force > iff24.lbm 2>/dev/null
ilbmtoppm iff4.lbm 2>/dev/null | pnmtopng > iff4.tmp.png && convert iff4.tmp.png PNG8:iff4.ref.png
ilbmtoppm iff24.lbm 2>/dev/null | pnmtopng > iff24.ref.png
for ham in ham6 ham8; do
  pngtopnm sheet_rgb.png | ppmtoilbm -$ham > iff_$ham.lbm 2>/dev/null
  ilbmtoppm iff_$ham.lbm 2>/dev/null | pnmtopng > iff_$ham.ref.png
done
rm -f iff4.tmp.png
add iff4.lbm 0; add iff24.lbm 0; add iff_ham6.lbm 15; add iff_ham8.lbm 3

# TGA (Pillow; ImageMagick 6.9 lays the rows of its TGA files the other way
# up from what their header says): colour-mapped, grey, 24 and 32 bits,
# raw and run-length.
"$py" - <<'EOF'
from PIL import Image
Image.open('sheet16.png').save('tga_mapped.tga')
Image.open('sheet16.png').save('tga_mapped_rle.tga', rle=True)
Image.open('sheet16.png').convert('L').save('tga_grey.tga')
Image.open('sheet_rgb.png').save('tga24.tga')
Image.open('sheet_rgb.png').save('tga24_rle.tga', rle=True)
Image.open('sheet_rgba.png').save('tga32.tga')
Image.open('sheet_rgba.png').save('tga32_rle.tga', rle=True)
EOF
for f in tga_mapped tga_mapped_rle tga_grey tga24 tga24_rle tga32 tga32_rle; do pil_ref $f.tga; add $f.tga 0; done

# QOI (netpbm): RGB and RGBA.
pngtopam sheet_rgb.png | pamtoqoi > qoi_rgb.qoi
pngtopam -alphapam sheet_rgba.png | pamtoqoi > qoi_rgba.qoi
qoitopam qoi_rgb.qoi | pamtopng > qoi_rgb.ref.png
qoitopam qoi_rgba.qoi | pamtopng > qoi_rgba.ref.png
add qoi_rgb.qoi 0; add qoi_rgba.qoi 0

# PNM: binary and plain.
convert sheet16.png ppm.ppm
convert sheet16.png -colorspace Gray pgm.pgm
convert sheet2.png pbm.pbm
pnmtoplainpnm ppm.ppm > ppm_plain.ppm
pnmtoplainpnm pgm.pgm > pgm_plain.pgm
for f in ppm.ppm pgm.pgm pbm.pbm ppm_plain.ppm pgm_plain.pgm; do im_ref $f PNG32:; add $f 0; done

# WebP: lossless (ImageMagick, Pillow) and lossy.
convert sheet_rgba.png -define webp:lossless=true webp_lossless.webp
"$py" -c "from PIL import Image; Image.open('sheet16.png').convert('RGB').save('webp_pil.webp', lossless=True)"
convert sheet_rgb.png -quality 90 webp_lossy.webp
im_ref webp_lossless.webp PNG32:; add webp_lossless.webp 0
pil_ref webp_pil.webp; add webp_pil.webp 0
im_ref webp_lossy.webp PNG32:; add webp_lossy.webp L

# JPEG: baseline, progressive, grey.
convert sheet_rgb.png -quality 95 jpeg.jpg
convert sheet_rgb.png -quality 95 -interlace Plane jpeg_progressive.jpg
convert sheet_rgb.png -colorspace Gray -quality 95 jpeg_grey.jpg
for f in jpeg jpeg_progressive jpeg_grey; do im_ref $f.jpg PNG32:; add $f.jpg L; done

# TIFF: uncompressed, LZW, Deflate (Pillow), a palette, with alpha.
convert sheet_rgb.png -compress none tiff.tif
convert sheet_rgb.png -compress LZW tiff_lzw.tif
"$py" -c "from PIL import Image; Image.open('sheet_rgb.png').save('tiff_deflate.tif', compression='tiff_adobe_deflate')"
"$py" -c "from PIL import Image; Image.open('sheet16.png').save('tiff_palette.tif')"
convert sheet_rgba.png -compress LZW tiff_alpha.tif
for f in tiff tiff_lzw; do im_ref $f.tif PNG32:; add $f.tif 0; done
im_ref tiff_alpha.tif PNG32:; add tiff_alpha.tif 1
for f in tiff_deflate tiff_palette; do pil_ref $f.tif; add $f.tif 0; done

printf '%s\n' "${cases[@]}" > cases
if ! diff <(grep -v '^#' "$here/cases") cases >&2; then
  echo "the pictures made are not those of tests/pictures/cases" >&2
  exit 1
fi
