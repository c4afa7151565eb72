// Where the tiles lie on a sheet: a grid of 16 x 16 cells, left to right and
// top to bottom, with a margin around the grid and spacing between cells
// (the same two figures as a Tiled tileset).
#pragma once

#include <cstdint>

namespace tilekit {

inline constexpr int CELL = 16;
inline constexpr int MAX_COLUMNS = 1000;
inline constexpr int MAX_GAP = 64;  // largest margin and spacing

struct Layout {
    int columns = 16;
    bool columns_given = false;
    int spacing = 0;
    int margin = 0;
};

struct Grid {
    int columns = 0, rows = 0;
    uint32_t width = 0, height = 0;  // in pixels
    int cells() const { return columns * rows; }
};

// The grid of an exported sheet: tile_count tiles in at most layout.columns
// columns (fewer when there are fewer tiles), as many rows as they need.
Grid export_grid(int tile_count, const Layout& layout);
// The grid a sheet of this size holds; refuses a size that does not fit the
// layout exactly, or columns other than those given.
Grid sheet_grid(uint32_t width, uint32_t height, const Layout& layout);

// Top-left pixel of cell `index`.
inline uint32_t cell_x(const Grid& grid, const Layout& layout, int index) {
    return uint32_t(layout.margin + (index % grid.columns) * (CELL + layout.spacing));
}
inline uint32_t cell_y(const Grid& grid, const Layout& layout, int index) {
    return uint32_t(layout.margin + (index / grid.columns) * (CELL + layout.spacing));
}

}  // namespace tilekit
