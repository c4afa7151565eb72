#include "tilekit/help.h"

#include "tilekit/console_commands.h"

namespace tilekit {

namespace {

struct CommandText {
    const char* name;
    // Its synopsis, one line a form; a line that begins with a space goes on
    // from the one before.
    const char* synopsis;
    const char* details;
};

constexpr CommandText COMMANDS[] = {
    {"info", "tilekit info WORK\n",
     "The tile count, the signature, the tile colours used and unused, and every\n"
     "pixel of index 132 or more.\n"},
    {"export",
     "tilekit export WORK SHEET.png [--columns N] [--spacing N] [--margin N]\n"
     "               [--extrude N] [--transparent N] [--tsx FILE] [--godot FILE.tres]\n"
     "               [--tmx FILE.tmx] [--tscn FILE.tscn] [--csv FILE.csv]\n"
     "tilekit export WORK OUT --format F [--order rows|columns] [--palettes FILE]\n"
     "               [--attributes FILE] [--c FILE.h]\n",
     "An indexed PNG of 256 colours: the work's 132 tile colours, then entries\n"
     "132 to 255 of STAND.PAL. Tiles go left to right, --columns to a row\n"
     "(without it 16, or all of them when there are fewer); margin, spacing\n"
     "and the cells after the last tile are colour 0.\n"
     "\n"
     "  --columns N        tiles to a row, 1 to 1000\n"
     "  --margin N         pixels around the grid, 0 to 64\n"
     "  --spacing N        pixels between the cells, 0 to 64\n"
     "  --extrude N        each tile's edge pixels repeated N times around it\n"
     "                     (0 to 8): cells of 16 + 2N pixels\n"
     "  --transparent N    palette entry N (0 to 255) fully transparent\n"
     "  --tsx FILE         also a Tiled tileset that names the sheet\n"
     "  --godot FILE.tres  also a Godot 4 TileSet resource that names the sheet\n"
     "  --tmx FILE.tmx     also the work's map as a Tiled map of the --tsx tileset\n"
     "  --tscn FILE.tscn   also the work's map as a Godot 4.3 scene: a TileMapLayer\n"
     "                     of the --godot TileSet\n"
     "  --csv FILE.csv     also the work's map as CSV\n"
     "\n"
     "The tilesets take exactly the 16 x 16 tiles, whatever the extrusion.\n"
     "The map is the map file beside WORK (WORK's name with .map for its\n"
     "extension, as split and the editor write it); a work without one is\n"
     "refused for --tmx, --tscn and --csv. In the .tmx and the .csv a cell's\n"
     "orientation is Tiled's flip bits on its number: horizontal 2^31, vertical\n"
     "2^30, diagonal 2^29 (a quarter turn clockwise is diagonal + horizontal).\n"
     "The .csv has one line a map row, the tile numbers from 0, -1 for an empty\n"
     "cell: tile 5 flipped horizontally is 2147483653 (5 + 2^31), turned a\n"
     "quarter clockwise 2684354565 (5 + 2^31 + 2^29). The .tscn gives the same\n"
     "orientations as Godot's transform flags of the alternative tile.\n"},
    {"import",
     "tilekit import SHEET WORK [--palette-from WORK2] [--columns N]\n"
     "               [--spacing N] [--margin N] [--extrude N]\n"
     "tilekit import TILES WORK --format F --palettes FILE [--attributes FILE]\n"
     "               [--order rows|columns]\n",
     "A sheet of 16 x 16 tiles, laid out as export lays it out, to a new work.\n"
     "SHEET is a PNG, or a picture the editor reads (BMP, PCX, GIF, IFF ILBM or\n"
     "PBM, TGA, QOI, PNM, WebP, JPEG, TIFF), known by its content.\n"
     "An indexed sheet whose tiles use only indices below 132 keeps its indices\n"
     "and colours; any other sheet is taken piece by piece through the editor's\n"
     "own colour allocation, from the tile colours of --palette-from or of\n"
     "STAND.PAL. A pixel whose alpha is below 128 is transparent and becomes\n"
     "index 0; one of 128 or more is opaque.\n"
     "\n"
     "  --palette-from WORK2  start from the tile colours of another work\n"
     "  --columns N           tiles to a row; must agree with the sheet's width\n"
     "  --margin N            pixels around the grid, 0 to 64\n"
     "  --spacing N           pixels between the cells, 0 to 64\n"
     "  --extrude N           pixels of extrusion around each tile, 0 to 8\n"},
    {"split", "tilekit split PICTURE WORK [--flips] [--palette-from WORK2]\n",
     "A picture (a PNG, or of any format the editor reads, known by its content)\n"
     "to a new work holding each distinct 16 x 16 cell once, in the order of first\n"
     "appearance (rows from the top, each from the left), and its map file\n"
     "beside it (WORK's name with .map for its extension), every cell filled.\n"
     "Colours as import takes them: an indexed picture whose tiles use only\n"
     "indices below 132 keeps its indices and colours; any other goes tile by\n"
     "tile through the editor's colour allocation; a pixel whose alpha is below\n"
     "128 is transparent. The picture's sides must be whole numbers of 16-pixel\n"
     "cells, at most 16384 pixels; more than 1000 distinct tiles are refused.\n"
     "\n"
     "  --flips               a cell that is a flip or a quarter turn of a tile\n"
     "                        already found is that tile, turned in the map\n"
     "  --palette-from WORK2  start from the tile colours of another work\n"},
    {"palette",
     "tilekit palette WORK OUT.{gpl,pal,hex,act}\n"
     "tilekit palette --apply PALFILE WORK\n",
     "Writes the 132 tile colours in the format of OUT's extension (GIMP, JASC,\n"
     "one rrggbb a line, Adobe), or with --apply replaces the first tile colours\n"
     "of WORK from PALFILE, one for one; the tiles are not touched.\n"},
};

constexpr const char* OTHER_FORMS = "tilekit help [COMMAND] | COMMAND --help | --help | --version\n";

constexpr const char* SUMMARY =
    "\n"
    "Bridges the tile editor's tile files (WORK) and indexed PNG tileset sheets,\n"
    "Tiled and Godot tilesets and maps, palette files and consoles' tile data.\n"
    "\n"
    "  info     the tile count, the signature, the colours used and unused\n"
    "  export   a work to a PNG sheet; --tsx and --godot add the tilesets,\n"
    "           --tmx, --tscn and --csv the work's map, --extrude repeats the\n"
    "           tiles' edges, --transparent makes one palette entry transparent;\n"
    "           --format F the tile data of a console (nes, gb, gbc, snes, pce,\n"
    "           sms, md, gba)\n"
    "  import   a PNG sheet or a picture of another format, or with --format a\n"
    "           console's tile data, to a new work\n"
    "  split    a picture to a new work of its distinct tiles and a map of them\n"
    "  palette  the 132 tile colours to or from a palette file\n"
    "\n"
    "tilekit help COMMAND tells more of each.\n"
    "Exit status: 0 done, 1 input refused or output failed, 2 wrong usage.\n"
    "Outputs are written to new files beside their targets and renamed into\n"
    "place once all of them are whole; an output that is one of the command's\n"
    "inputs is refused.\n";

const CommandText* find(const std::string& name) {
    for (const CommandText& c : COMMANDS)
        if (name == c.name) return &c;
    return nullptr;
}

// "usage: " before the first line, its width of spaces before the others.
std::string usage_lines(const std::string& synopsis, bool first) {
    std::string out;
    size_t at = 0;
    while (at < synopsis.size()) {
        const size_t end = synopsis.find('\n', at);
        out += first ? "usage: " : "       ";
        out += synopsis.substr(at, end - at + 1);
        first = false;
        at = end + 1;
    }
    return out;
}

}  // namespace

bool is_command(const std::string& name) { return find(name) != nullptr; }

std::string usage_of(const std::string& command) {
    if (const CommandText* c = find(command)) return usage_lines(c->synopsis, true);
    std::string out;
    for (const CommandText& c : COMMANDS) out += usage_lines(c.synopsis, out.empty());
    return out + usage_lines(OTHER_FORMS, false);
}

std::string whole_help() { return usage_of("") + SUMMARY; }

std::string command_help(const std::string& command) {
    const CommandText* c = find(command);
    if (!c) return whole_help();
    return usage_lines(c->synopsis, true) + "\n" + c->details + console_help(command);
}

}  // namespace tilekit
