#include "tilekit/layout.h"

#include <string>

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

// How many cells fit exactly into `length` pixels; -1 when they do not.
long cells_along(uint32_t length, const Layout& layout) {
    const long inner = long(length) - 2L * layout.margin + layout.spacing;
    const long pitch = cell_side(layout) + layout.spacing;
    if (inner <= 0 || inner % pitch != 0) return -1;
    return inner / pitch;
}

uint32_t span(int cells, const Layout& layout) {
    return uint32_t(2 * layout.margin + cells * cell_side(layout) + (cells - 1) * layout.spacing);
}

}  // namespace

Grid export_grid(int tile_count, const Layout& layout) {
    Grid grid;
    grid.columns = tile_count < layout.columns ? tile_count : layout.columns;
    grid.rows = (tile_count + grid.columns - 1) / grid.columns;
    grid.width = span(grid.columns, layout);
    grid.height = span(grid.rows, layout);
    return grid;
}

Grid sheet_grid(uint32_t width, uint32_t height, const Layout& layout) {
    const long columns = cells_along(width, layout);
    const long rows = cells_along(height, layout);
    std::string layout_text = "margin " + std::to_string(layout.margin) + ", spacing " +
                              std::to_string(layout.spacing);
    if (layout.extrude > 0) layout_text += ", extrude " + std::to_string(layout.extrude);
    if (columns < 0 || rows < 0)
        refuse("a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is not a whole number of 16 x 16 tiles with " + layout_text);
    if (layout.columns_given && columns != layout.columns)
        refuse("the sheet is " + std::to_string(columns) + (columns == 1 ? " tile" : " tiles") + " wide with " + layout_text + ", not " +
               std::to_string(layout.columns) + " as --columns says");
    Grid grid;
    grid.columns = int(columns);
    grid.rows = int(rows);
    grid.width = width;
    grid.height = height;
    return grid;
}

}  // namespace tilekit
