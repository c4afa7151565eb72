#!/usr/bin/python3
# A picture made of tiles placed with flips and turns, through Pillow's own
# transposes, for the tests of tilekit split and the map exports:
#   map_picture.py OUT.png MODE COLUMNS ROWS SEED
# MODE: indexed (an 8-bit palette PNG of indices 1 to 39), rgb, or rgba
# (index 1 fully transparent, under colours that vary). Eight tiles: six of
# noise, one of a single colour, one mirrored left to right. The first row
# begins with tile 0 as it is, turned a quarter clockwise, flipped top to
# bottom, and transposed; every other cell is a tile and a transpose at
# random. Prints what the picture holds, counted here apart from tilekit:
#   distinct N   cells that differ in any pixel
#   classes N    cells that differ under every flip and turn
import random
import sys

from PIL import Image

T = Image.Transpose
ORIENTATIONS = [None, T.FLIP_LEFT_RIGHT, T.FLIP_TOP_BOTTOM, T.ROTATE_90, T.ROTATE_180, T.ROTATE_270, T.TRANSPOSE,
                T.TRANSVERSE]


def main():
    out, mode, columns, rows, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    r = random.Random(seed)
    palette = []
    for i in range(256):
        palette += [(i * 53 + 11) % 256, (i * 97 + 3) % 256, (255 - i * 29) % 256]
    tiles = []
    for t in range(6):
        tile = Image.new('P', (16, 16))
        tile.putdata([r.randrange(1, 40) for _ in range(256)])
        tiles.append(tile)
    tiles.append(Image.new('P', (16, 16), 7))
    half = Image.new('P', (8, 16))
    half.putdata([r.randrange(1, 40) for _ in range(128)])
    mirrored = Image.new('P', (16, 16))
    mirrored.paste(half, (0, 0))
    mirrored.paste(half.transpose(T.FLIP_LEFT_RIGHT), (8, 0))
    tiles.append(mirrored)

    # Tile 0 as it is, a quarter turn clockwise (Pillow's ROTATE_270 turns
    # anticlockwise by 270), top to bottom, transposed.
    anchors = [None, T.ROTATE_270, T.FLIP_TOP_BOTTOM, T.TRANSPOSE]
    picture = Image.new('P', (columns * 16, rows * 16))
    picture.putpalette(palette)
    for y in range(rows):
        for x in range(columns):
            if y == 0 and x < len(anchors):
                tile, op = tiles[0], anchors[x]
            else:
                tile, op = r.choice(tiles), r.choice(ORIENTATIONS)
            picture.paste(tile if op is None else tile.transpose(op), (x * 16, y * 16))

    if mode == 'indexed':
        saved = picture
    elif mode == 'rgb':
        saved = picture.convert('RGB')
    else:
        saved = picture.convert('RGBA')
        pixels = saved.load()
        indices = picture.load()
        for y in range(saved.height):
            for x in range(saved.width):
                if indices[x, y] == 1:
                    pixels[x, y] = (r.randrange(256), r.randrange(256), r.randrange(256), 0)
    saved.save(out)

    def cell(x, y):
        c = saved.crop((x * 16, y * 16, x * 16 + 16, y * 16 + 16))
        if mode == 'rgba':
            c = Image.frombytes('RGBA', (16, 16), bytes(
                b for p in c.getdata() for b in (p if p[3] else (0, 0, 0, 0))))
        return c

    cells = [cell(x, y) for y in range(rows) for x in range(columns)]
    print('distinct', len({c.tobytes() for c in cells}))
    print('classes', len({min((c if op is None else c.transpose(op)).tobytes() for op in ORIENTATIONS)
                          for c in cells}))


main()
