// The work's map: a grid of cells where the bank's tiles are laid out, each
// cell empty or a tile number with one of the eight orientations. Cells hold
// numbers, not pixels, so a change to a tile shows in every cell that uses
// it. The editor's map screen, tilekit's split and its Tiled and Godot
// writers all work on this one model (the map file: state/map_file.h).
//
// Who may change the editor's map (work_map):
//   the map screen (placing, emptying, the map's size), load and new work
//   (replaced whole), the tile commands that insert or delete a tile (the
//   numbers above move), the picture import's whole sheet, and undo and redo
//   (state/history.h).
#pragma once

#include <cstdint>
#include <type_traits>

#include "state/state.h"

namespace state {

// Each side of a map: 1 to MAP_SIDE_LIMIT cells. A work without a map file
// has an empty map of MAP_START_SIDE x MAP_START_SIDE.
inline constexpr int MAP_SIDE_LIMIT = 1024;
inline constexpr int MAP_START_SIDE = 64;

// An orientation is Tiled's three flip flags, in the order of a GID's top
// bits: bit 2 horizontal, bit 1 vertical, bit 0 diagonal. The diagonal flip
// (x and y swapped) comes first, then the horizontal one, then the vertical.
// So a quarter turn clockwise is diagonal + horizontal, as Tiled writes it.
inline constexpr uint8_t FLIP_HORIZONTAL = 4;
inline constexpr uint8_t FLIP_VERTICAL = 2;
inline constexpr uint8_t FLIP_DIAGONAL = 1;
inline constexpr uint8_t ORIENTATION_COUNT = 8;

// The orientation after another flip or quarter turn of the shown tile.
constexpr uint8_t flipped_horizontally(uint8_t o) { return o ^ FLIP_HORIZONTAL; }
constexpr uint8_t flipped_vertically(uint8_t o) { return o ^ FLIP_VERTICAL; }
// (h, v, d) turned clockwise is (not v, h, not d); anticlockwise (v, not h,
// not d): the diagonal flip moves a vertical flip before it to a horizontal
// one after it, and the other way round.
constexpr uint8_t turned_clockwise(uint8_t o) {
    const bool h = o & FLIP_HORIZONTAL, v = o & FLIP_VERTICAL, d = o & FLIP_DIAGONAL;
    return static_cast<uint8_t>((!v ? FLIP_HORIZONTAL : 0) | (h ? FLIP_VERTICAL : 0) | (!d ? FLIP_DIAGONAL : 0));
}
constexpr uint8_t turned_anticlockwise(uint8_t o) {
    const bool h = o & FLIP_HORIZONTAL, v = o & FLIP_VERTICAL, d = o & FLIP_DIAGONAL;
    return static_cast<uint8_t>((v ? FLIP_HORIZONTAL : 0) | (!h ? FLIP_VERTICAL : 0) | (!d ? FLIP_DIAGONAL : 0));
}

// The pixel of the tile that its oriented copy shows at (x, y), 0 to 15.
constexpr void oriented_source(uint8_t o, int x, int y, int& source_x, int& source_y) {
    if (o & FLIP_VERTICAL) y = 15 - y;
    if (o & FLIP_HORIZONTAL) x = 15 - x;
    if (o & FLIP_DIAGONAL) {
        source_x = y;
        source_y = x;
    } else {
        source_x = x;
        source_y = y;
    }
}
// `out` becomes `tile` as a cell of orientation o shows it (both column by
// column, as every Tile).
void orient_tile(const Tile& tile, uint8_t o, Tile& out);
// The orientation that shows `tile` as `shown`, lowest first; -1 for none.
int orientation_between(const Tile& tile, const Tile& shown);

// A cell: 0 is empty; otherwise bits 0 to 12 hold the tile number + 1 and
// bits 13 to 15 the orientation (horizontal in bit 15, as in a GID).
using MapCell = uint16_t;
inline constexpr MapCell EMPTY_CELL = 0;
constexpr MapCell make_cell(int tile, uint8_t orientation) {
    return static_cast<MapCell>((tile + 1) | (orientation << 13));
}
constexpr bool cell_empty(MapCell c) { return (c & 0x1FFF) == 0; }
constexpr int cell_tile(MapCell c) { return (c & 0x1FFF) - 1; }  // -1 when empty
constexpr uint8_t cell_orientation(MapCell c) { return static_cast<uint8_t>(c >> 13); }

// The map: width x height cells in use, each at (column, row) in
// cells[row * MAP_SIDE_LIMIT + column], so that a change of size moves no
// cell; every cell outside the size is empty. Plain bytes, as the Work: a
// copy is an assignment. 2 MB: make one static or on the heap, and start it
// with reset_map (a zeroed TileMap has no size yet; the zeros keep the
// editor's own out of the program's data).
struct TileMap {
    uint16_t width;
    uint16_t height;
    MapCell cells[MAP_SIDE_LIMIT * MAP_SIDE_LIMIT];

    MapCell& at(int column, int row) { return cells[row * MAP_SIDE_LIMIT + column]; }
    MapCell at(int column, int row) const { return cells[row * MAP_SIDE_LIMIT + column]; }
    bool holds(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
};
static_assert(std::has_unique_object_representations_v<TileMap>);

// The editor's map, the work's: the empty start map when the program starts;
// reset_state and new work make it that again.
extern TileMap work_map;

// True for the empty map of MAP_START_SIDE x MAP_START_SIDE: the map of a
// work that has no map file, and needs none.
bool map_is_start_map(const TileMap& m);
void reset_map(TileMap& m);

// A tile inserted at number `at`: every cell of a tile at or above it moves
// up by one.
void map_tile_inserted(TileMap& m, int at);
// Tile k deleted: its cells are emptied, those above it move down by one.
void map_tile_deleted(TileMap& m, int k);
// How many cells show tile k.
int map_cells_using(const TileMap& m, int k);
// Cells of a tile at or above `count` (a map read for a smaller bank) are
// emptied; returns how many were.
int map_drop_tiles_from(TileMap& m, int count);

// The map's new size (each side 1 to MAP_SIDE_LIMIT): cells that still fit
// keep their place, the others are emptied. map_cells_cut counts the cells
// with a tile that a change to that size would empty.
void resize_map(TileMap& m, int width, int height);
int map_cells_cut(const TileMap& m, int width, int height);

}  // namespace state
