/*
 * Builds an exported sheet's pixels and its palette separately; the pixels hold indices that gain
 * their colours from the palette.
 */
#include "tilekit/sheet_export.h"

#include <cstring>

namespace tilekit {

std::vector<uint8_t> sheet_indices(const state::Work& w, const Grid& grid, const Layout& layout) {
    std::vector<uint8_t> pixels(size_t(grid.width) * grid.height, 0);
    const int side = cell_side(layout), e = layout.extrude;
    auto clamped = [](int v) { return v < 0 ? 0 : v > CELL - 1 ? CELL - 1 : v; };
    for (int t = 0; t < w.header.tile_count; ++t) {
        // The origin moves back by the extrusion, and clamping repeats the edge: with extrude 1,
        // cx 0 and 1 both read column 0.
        const uint32_t x0 = tile_x(grid, layout, t) - e, y0 = tile_y(grid, layout, t) - e;
        for (int cx = 0; cx < side; ++cx) {
            const uint8_t* column = w.tiles[t] + clamped(cx - e) * CELL;  // tiles are stored column by column
            for (int cy = 0; cy < side; ++cy) pixels[size_t(y0 + cy) * grid.width + x0 + cx] = column[clamped(cy - e)];
        }
    }
    return pixels;
}

void sheet_palette(const state::Work& w, const state::Rgb* standard, state::Rgb* palette) {
    std::memcpy(palette, standard, sizeof(state::Rgb) * state::PALETTE_SIZE);
    // Must follow the full copy, which would otherwise overwrite the work's colours.
    std::memcpy(palette, w.palette, sizeof(state::Rgb) * state::TILE_COLOUR_COUNT);
}

}  // namespace tilekit
