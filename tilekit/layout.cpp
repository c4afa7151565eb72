#include "tilekit/layout.h"

#include <string>
#include <vector>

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

std::string layout_words(const Layout& layout) {
    std::string text = "margin " + std::to_string(layout.margin) + ", spacing " + std::to_string(layout.spacing);
    if (layout.extrude > 0) text += ", extrude " + std::to_string(layout.extrude);
    return text;
}

// The extrusions other than the one given with which the size is a whole
// number of cells, as a hint to add to a refusal ("" when there is none).
std::string extrusions_that_fit(uint32_t width, uint32_t height, const Layout& layout) {
    std::vector<int> fitting;
    for (int e = 0; e <= MAX_EXTRUDE; ++e) {
        Layout other = layout;
        other.extrude = e;
        if (e != layout.extrude && cells_along(width, other) >= 0 && cells_along(height, other) >= 0)
            fitting.push_back(e);
    }
    if (fitting.empty()) return "";
    std::string hint = "; it fits with --extrude " + std::to_string(fitting[0]);
    for (size_t i = 1; i < fitting.size(); ++i)
        hint += (i + 1 == fitting.size() ? " or " : ", ") + std::to_string(fitting[i]);
    return hint;
}

uint32_t span(int cells, const Layout& layout) {
    return uint32_t(2 * layout.margin + cells * cell_side(layout) + (cells - 1) * layout.spacing);
}

}  // namespace

Grid export_grid(int tile_count, const Layout& layout) {
    Grid grid;
    // As many columns as asked for, the cells after the last tile left
    // empty; by default no more than there are tiles.
    grid.columns = layout.columns_given || tile_count >= layout.columns ? layout.columns : tile_count;
    grid.rows = (tile_count + grid.columns - 1) / grid.columns;
    grid.width = span(grid.columns, layout);
    grid.height = span(grid.rows, layout);
    return grid;
}

Grid sheet_grid(uint32_t width, uint32_t height, const Layout& layout) {
    const long columns = cells_along(width, layout);
    const long rows = cells_along(height, layout);
    const std::string layout_text = layout_words(layout);
    if (columns < 0 || rows < 0)
        refuse("a sheet of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels is not a whole number of 16 x 16 tiles with " + layout_text +
               extrusions_that_fit(width, height, layout));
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
