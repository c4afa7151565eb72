// Where the tiles lie on a sheet: a grid of cells, left to right and top to
// bottom, with a margin around the grid and spacing between cells. A cell is
// the 16 x 16 tile with its edge pixels repeated `extrude` times around it,
// so that an engine sampling just past a tile's edge still sees the tile.
#pragma once

#include <cstdint>

namespace tilekit {

inline constexpr int CELL = 16;  // a tile's side
inline constexpr int MAX_COLUMNS = 1000;
inline constexpr int MAX_GAP = 64;     // largest margin and spacing
inline constexpr int MAX_EXTRUDE = 8;  // largest extrusion

struct Layout {
    int columns = 16;
    bool columns_given = false;
    int spacing = 0;
    int margin = 0;
    int extrude = 0;
};

struct Grid {
    int columns = 0, rows = 0;
    uint32_t width = 0, height = 0;  // in pixels
    int cells() const { return columns * rows; }
};

// A cell's side: the tile and its extrusion on both sides.
inline int cell_side(const Layout& layout) { return CELL + 2 * layout.extrude; }

// The grid of an exported sheet: tile_count tiles in layout.columns columns
// (by default, with no --columns, fewer when there are fewer tiles), as
// many rows as they need.
Grid export_grid(int tile_count, const Layout& layout);
// The grid a sheet of this size holds; refuses a size that does not fit the
// layout exactly (naming the extrusions it would fit), or columns other
// than those given.
Grid sheet_grid(uint32_t width, uint32_t height, const Layout& layout);

// Top-left pixel of the tile itself in cell `index` (inside its extrusion).
inline uint32_t tile_x(const Grid& grid, const Layout& layout, int index) {
    return uint32_t(layout.margin + layout.extrude + (index % grid.columns) * (cell_side(layout) + layout.spacing));
}
inline uint32_t tile_y(const Grid& grid, const Layout& layout, int index) {
    return uint32_t(layout.margin + layout.extrude + (index / grid.columns) * (cell_side(layout) + layout.spacing));
}

// The layout as Tiled and Godot count it, from the image's edge to the first
// tile and between two tiles: the extrusion belongs to both.
inline int engine_margin(const Layout& layout) { return layout.margin + layout.extrude; }
inline int engine_spacing(const Layout& layout) { return layout.spacing + 2 * layout.extrude; }

}  // namespace tilekit
