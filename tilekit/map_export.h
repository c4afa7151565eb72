// The work's map (state/map.h) in the files of map editors and engines: a
// Tiled map (.tmx), a Godot 4.3 scene with a TileMapLayer (.tscn), and CSV.
// Each names the tileset tilekit/tilesets.h writes beside it; names go
// through that module's escaping.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/map.h"

namespace tilekit {

// A cell's number as Tiled writes it, 0 for an empty cell: the tile's
// number + 1 (the tileset's firstgid is 1) with the orientation in the top
// three bits, horizontal flip 2^31, vertical 2^30, diagonal 2^29.
constexpr uint32_t tiled_gid(state::MapCell c) {
    return state::cell_empty(c) ? 0 : uint32_t(state::cell_tile(c) + 1) | uint32_t(state::cell_orientation(c)) << 29;
}

// An orthogonal map of 16 x 16 tiles, one tile layer named `name` of CSV
// data, its tileset the .tsx named `tsx` (a path from the .tmx's folder).
std::vector<uint8_t> tiled_map(const state::TileMap& m, const std::string& tsx, const std::string& name);

// Godot's packed cells of a TileMapLayer (tile_map_data): a format number,
// 0, as an unsigned 16-bit number, then for each filled cell, row by row, 12
// bytes of little-endian 16-bit numbers: column and row (signed), source id
// 0, the tile's atlas column and row on a sheet of `columns` columns, and
// the alternative tile 0 with the orientation as Godot's transform flags
// (TileSetAtlasSource: FLIP_H 1 << 12, FLIP_V 1 << 13, TRANSPOSE 1 << 14).
// Godot transposes first and then flips, as Tiled does, so the flags are
// Tiled's flip bits one for one. Empty: an empty map.
std::vector<uint8_t> godot_cells(const state::TileMap& m, int columns);
inline constexpr uint16_t GODOT_FLIP_H = 1 << 12, GODOT_FLIP_V = 1 << 13, GODOT_TRANSPOSE = 1 << 14;

// A scene of one TileMapLayer node named after `name`, its tile_set the
// TileSet resource at `tileset` (as the .tscn names it: res:// or relative)
// and its tile_map_data godot_cells(m, columns), in base64 as Godot 4.3
// writes it (the scene's format 4).
std::vector<uint8_t> godot_scene(const state::TileMap& m, const std::string& tileset, const std::string& name,
                                 int columns);

// One line a map row: each cell's tile number from 0, -1 for an empty cell,
// the orientation in the top three bits as tiled_gid has it (tile 5 flipped
// horizontally is 2147483653, 5 + 2^31).
std::vector<uint8_t> map_csv(const state::TileMap& m);

}  // namespace tilekit
