// The help of the console formats, after that of the sheets.
#include "tilekit/console_commands.h"

namespace tilekit {

namespace {

constexpr const char* EXPORT_HELP =
    "\n"
    "With --format, OUT gets the tile data of a console instead: each 16 x 16\n"
    "tile as four 8 x 8 tiles. Colour 0 of the work is colour 0 of every\n"
    "sub-palette; each tile's other colours, as the console stores them, must\n"
    "lie in one sub-palette, and tilekit packs them into the console's. A tile\n"
    "with more colours than a sub-palette holds, or tiles whose colours do not\n"
    "pack, are refused (exit status 1) and nothing is written.\n"
    "\n"
    "  --format F         nes, gb, gbc, snes, pce, sms, md or gba (below)\n"
    "  --order rows       the quarters top-left, top-right, bottom-left,\n"
    "                     bottom-right (the default)\n"
    "  --order columns    top-left, bottom-left, top-right, bottom-right, as\n"
    "                     8 x 16 sprites take them\n"
    "  --palettes FILE    the palette memory: every sub-palette in order, each\n"
    "                     from colour 0 on, unused ones and entries as colour 0\n"
    "  --attributes FILE  one byte per 16 x 16 tile: its sub-palette's number\n"
    "  --c FILE.h         the tiles, palettes and attributes as C89 arrays\n"
    "                     NAME_tiles, NAME_palettes and NAME_attributes, their\n"
    "                     lengths as NAME_TILES_LENGTH..., NAME being OUT's\n"
    "                     file name with every character but a letter, digit\n"
    "                     or _ as _\n"
    "\n"
    "  F     bits  an 8 x 8 tile                    sub-palettes  a colour\n"
    "  nes   2     16 bytes: rows 0-7 of plane 0,   4 of 3, one   NES master\n"
    "              then rows 0-7 of plane 1         colour 0      palette index\n"
    "  gb    2     16 bytes: per row plane 0, 1     1 of 3        BGP byte: shades\n"
    "  gbc   2     as gb                            8 of 3        BGR555 LE\n"
    "  snes  4     32 bytes: per row planes 0, 1,   8 of 15       BGR555 LE\n"
    "              then per row planes 2, 3\n"
    "  pce   4     as snes                          16 of 15      GGGRRRBBB LE\n"
    "  sms   4     32 bytes: per row planes 0-3     2 of 15       00BBGGRR\n"
    "  md    4     32 bytes: per row 4 bytes, two   4 of 15       0000BBB0GGG0RRR0\n"
    "              pixels a byte, left one high                   BE\n"
    "  gba   4     as md, the left pixel low        16 of 15      BGR555 LE\n"
    "\n"
    "A plane's byte holds the leftmost pixel in bit 7. Colours are rounded to\n"
    "the console's levels; nes takes the nearest colour of its master palette,\n"
    "gb the nearest of four shades by brightness, colour 0 as the others.\n"
    "LE, BE: little-endian, big-endian.\n";

constexpr const char* IMPORT_HELP =
    "\n"
    "With --format, TILES is a console's tile data, as export --format writes\n"
    "it, made back into a work: the same pixels in the same places, colour 0\n"
    "as index 0 and each other colour the console's data gives as a new index.\n"
    "\n"
    "  --format F         nes, gb, gbc, snes, pce, sms, md or gba\n"
    "  --palettes FILE    the console's palette memory (needed)\n"
    "  --attributes FILE  each tile's sub-palette (needed but for gb)\n"
    "  --order rows|columns  the order of the quarters, rows by default\n";

}  // namespace

std::string console_help(const std::string& command) {
    if (command == "export") return EXPORT_HELP;
    if (command == "import") return IMPORT_HELP;
    return "";
}

}  // namespace tilekit
