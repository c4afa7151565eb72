#include "state/map.h"

#include <cstring>

namespace state {

TileMap work_map;

namespace {
// Before main, so that the editor's map has its size from the start; its
// cells are the zeroed memory of a static (nothing to clear).
[[maybe_unused]] const bool work_map_started = (work_map.width = work_map.height = MAP_START_SIDE, true);
}  // namespace

void orient_tile(const Tile& tile, uint8_t o, Tile& out) {
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            int sx = 0, sy = 0;
            oriented_source(o, x, y, sx, sy);
            out[x * 16 + y] = tile[sx * 16 + sy];
        }
}

int orientation_between(const Tile& tile, const Tile& shown) {
    for (uint8_t o = 0; o < ORIENTATION_COUNT; ++o) {
        Tile oriented;
        orient_tile(tile, o, oriented);
        if (std::memcmp(oriented, shown, sizeof oriented) == 0) return o;
    }
    return -1;
}

bool map_is_start_map(const TileMap& m) {
    if (m.width != MAP_START_SIDE || m.height != MAP_START_SIDE) return false;
    for (int row = 0; row < MAP_START_SIDE; ++row)
        for (int column = 0; column < MAP_START_SIDE; ++column)
            if (m.at(column, row) != EMPTY_CELL) return false;
    return true;
}

void reset_map(TileMap& m) {
    std::memset(&m, 0, sizeof m);
    m.width = MAP_START_SIDE;
    m.height = MAP_START_SIDE;
}

namespace {

// Visits every cell inside the map's size.
template <typename Visit>
void each_cell(TileMap& m, Visit visit) {
    for (int row = 0; row < m.height; ++row) {
        MapCell* cells = &m.cells[row * MAP_SIDE_LIMIT];
        for (int column = 0; column < m.width; ++column) visit(cells[column]);
    }
}

}  // namespace

void map_tile_inserted(TileMap& m, int at) {
    each_cell(m, [at](MapCell& c) {
        if (!cell_empty(c) && cell_tile(c) >= at) c = make_cell(cell_tile(c) + 1, cell_orientation(c));
    });
}

void map_tile_deleted(TileMap& m, int k) {
    each_cell(m, [k](MapCell& c) {
        if (cell_empty(c)) return;
        const int tile = cell_tile(c);
        if (tile == k)
            c = EMPTY_CELL;
        else if (tile > k)
            c = make_cell(tile - 1, cell_orientation(c));
    });
}

int map_cells_using(const TileMap& m, int k) {
    int count = 0;
    for (int row = 0; row < m.height; ++row)
        for (int column = 0; column < m.width; ++column) {
            const MapCell c = m.at(column, row);
            count += !cell_empty(c) && cell_tile(c) == k;
        }
    return count;
}

int map_drop_tiles_from(TileMap& m, int count) {
    int dropped = 0;
    each_cell(m, [&](MapCell& c) {
        if (!cell_empty(c) && cell_tile(c) >= count) {
            c = EMPTY_CELL;
            ++dropped;
        }
    });
    return dropped;
}

int map_cells_cut(const TileMap& m, int width, int height) {
    int cut = 0;
    for (int row = 0; row < m.height; ++row)
        for (int column = 0; column < m.width; ++column)
            cut += (column >= width || row >= height) && !cell_empty(m.at(column, row));
    return cut;
}

void resize_map(TileMap& m, int width, int height) {
    for (int row = 0; row < m.height; ++row)
        for (int column = 0; column < m.width; ++column)
            if (column >= width || row >= height) m.at(column, row) = EMPTY_CELL;
    m.width = static_cast<uint16_t>(width);
    m.height = static_cast<uint16_t>(height);
}

}  // namespace state
