#!/usr/bin/python3
"""Pictures of the map screen's end-to-end suite, made with Pillow.

  map_pictures.py sheet OUT.png
      A palette sheet of four 16 x 16 tiles, each unlike itself in every
      orientation, in colours that the display's 6-bit colour table shows
      unchanged (v * 4 + v // 16 for v of 0 to 63).
  map_pictures.py view SHEET.png CELLS OUT.png [--pixel T X Y INDEX]...
      The map screen's view (640 x 448) as the map says: CELLS holds a line
      "COLUMN ROW TILE HVD" for each cell with a tile, at its place in the
      view; the tile cut from the sheet, flipped diagonally if D, then left to
      right if H, then top to bottom if V (Tiled's order of its flags), put at
      (16 COLUMN, 16 ROW); the rest colour 0. --pixel changes a pixel of a
      tile first, as the editor's painting would.
  map_pictures.py compare SHOT.ppm X Y EXPECTED.png
      The 640 x 448 pixels of the screenshot at (X, Y) against the picture:
      exit 0 when every pixel has its colour, else 1 with the first few.
"""
import sys

from PIL import Image


def dac(v):
    return v * 4 + v // 16


PALETTE = [(0, 0, dac(16)), (dac(63), dac(63), dac(63)), (dac(63), 0, 0), (0, dac(48), 0),
           (dac(32), dac(32), 0), (0, dac(32), dac(63)), (dac(48), 0, dac(48)), (dac(16), dac(16), dac(16))]


def tile_pixels(t, x, y):
    if t == 0:  # an L in the top-left corner and a dot to the right
        if x < 3 or (y < 3 and x < 10):
            return 2
        return 3 if (x, y) == (12, 4) else 1
    if t == 1:  # columns of four colours, the top row and a corner apart
        if y == 0:
            return 1
        return 7 if (x, y) == (15, 15) else 4 + x // 4
    if t == 2:  # a slope across a plain field
        return 3 if y == x // 2 else (6 if x + y < 6 else 5)
    return 2 if x >= 12 and y >= 13 else (6 if (x // 2 + y // 2) % 2 else 7)  # a checker, a corner block


def make_sheet(path):
    img = Image.new("P", (64, 16))
    img.putpalette([c for rgb in PALETTE for c in rgb])
    for t in range(4):
        for y in range(16):
            for x in range(16):
                img.putpixel((16 * t + x, y), tile_pixels(t, x, y))
    img.save(path)


def make_view(sheet_path, cells_path, out_path, pixels):
    sheet = Image.open(sheet_path)
    sheet.load()
    sheet = sheet.copy()
    for t, x, y, index in pixels:
        sheet.putpixel((16 * t + x, y), index)
    view = Image.new("P", (640, 448), 0)
    view.putpalette(sheet.getpalette())
    with open(cells_path) as f:
        for line in f:
            if not line.strip():
                continue
            column, row, t, hvd = line.split()
            column, row, t = int(column), int(row), int(t)
            if not (0 <= column < 40 and 0 <= row < 28):
                continue
            tile = sheet.crop((16 * t, 0, 16 * t + 16, 16))
            if hvd[2] == "1":
                tile = tile.transpose(Image.Transpose.TRANSPOSE)
            if hvd[0] == "1":
                tile = tile.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
            if hvd[1] == "1":
                tile = tile.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
            view.paste(tile, (16 * column, 16 * row))
    view.save(out_path)


def compare(shot_path, x, y, expected_path):
    shot = Image.open(shot_path).convert("RGB").crop((x, y, x + 640, y + 448))
    want = Image.open(expected_path).convert("RGB")
    a, b = shot.load(), want.load()
    differing = []
    for j in range(448):
        for i in range(640):
            if a[i, j] != b[i, j]:
                differing.append((i, j, a[i, j], b[i, j]))
    for i, j, got, expected in differing[:5]:
        print(f"pixel ({i}, {j}): shows {got}, expected {expected}", file=sys.stderr)
    if differing:
        print(f"{len(differing)} of 286720 pixels of the view differ", file=sys.stderr)
        return 1
    return 0


def main(args):
    if args[:1] == ["sheet"] and len(args) == 2:
        make_sheet(args[1])
        return 0
    if args[:1] == ["view"] and len(args) >= 4:
        pixels = []
        rest = args[4:]
        while rest[:1] == ["--pixel"] and len(rest) >= 5:
            pixels.append(tuple(int(v) for v in rest[1:5]))
            rest = rest[5:]
        if rest:
            return 2
        make_view(args[1], args[2], args[3], pixels)
        return 0
    if args[:1] == ["compare"] and len(args) == 5:
        return compare(args[1], int(args[2]), int(args[3]), args[4])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
