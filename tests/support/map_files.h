// What the tests of split and the map exports share: pictures made by Pillow
// (tests/support/map_picture.py) and read back as a viewer shows them, maps
// drawn by Tiled's own renderer and by Godot's rules, and the map file, the
// .tmx, the .tscn and the .csv decoded here apart from tilekit's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/tilekit_run.h"

namespace maptest {

using tkrun::Bytes;

// The shell words that run map_picture.py (OUT.png MODE COLUMNS ROWS SEED).
extern const std::string PICTURE_SCRIPT;
// A shell command's standard output, and the number after `word` in it.
std::string output_of(const std::string& command);
long number_after(const std::string& text, const std::string& word);

struct Rgba {
    uint32_t width = 0, height = 0;
    Bytes pixels;
};
// Any PNG as a viewer shows it, through libpng's simplified reader.
Rgba viewed(const std::string& path);
// Equal where the picture is opaque; clear where it is fully transparent,
// whatever colour it has there.
void expect_same_picture(const Rgba& picture, const Rgba& drawn, const std::string& what);

// The map file as docs/MAP-FILE.md lays it out, read and written here.
struct MapFile {
    int width = 0, height = 0;
    std::vector<uint16_t> cells;  // row by row
    uint16_t at(int column, int row) const { return cells[size_t(row) * width + column]; }
};
MapFile read_map(const std::string& path);
Bytes map_file(int width, int height, const std::vector<uint16_t>& cells);
inline int tile_of(uint16_t cell) { return (cell & 0x1FFF) - 1; }
inline int flips_of(uint16_t cell) { return cell >> 13; }  // Tiled's order: H 4, V 2, D 1

// Every number of a text, in order; the text between two markers.
std::vector<long long> numbers_in(const std::string& text);
std::string between(const std::string& text, const std::string& from, const std::string& to);

// A TileMapLayer's cells as Godot's TileMapLayer reads tile_map_data: a
// 16-bit format (0), then 12 bytes a cell.
struct GodotCell {
    int x, y, source, atlas_x, atlas_y, alternative;
};
std::vector<GodotCell> godot_cells_of(const std::string& scene);
inline constexpr int GODOT_FLIP_H = 1 << 12, GODOT_FLIP_V = 1 << 13, GODOT_TRANSPOSE = 1 << 14;

// The scene drawn as Godot draws a TileMapLayer: the tile's texture region
// read transposed when TRANSPOSE is set, into a rectangle mirrored by FLIP_H
// and FLIP_V. The tiles and colours are the work's, index 0 transparent (the
// sheet's --transparent 0).
Rgba godot_drawn(const std::vector<GodotCell>& cells, const Bytes& work, int columns, uint32_t width,
                 uint32_t height);
// The .tmx in `dir` drawn by Tiled's tmxrasterizer.
Rgba tiled_drawn(const std::string& dir, const std::string& tmx);

}  // namespace maptest
