// Laying the tiles of a work out on an indexed sheet.
#pragma once

#include <cstdint>
#include <vector>

#include "state/state.h"
#include "tilekit/layout.h"

namespace tilekit {

// One index per pixel, row by row, grid.width to a row: each tile in its
// cell with its edge pixels repeated layout.extrude times around it (the
// corners from its corner pixels); margin, spacing and the cells after the
// last tile are index 0.
std::vector<uint8_t> sheet_indices(const state::Work& w, const Grid& grid, const Layout& layout);

// The sheet's PLTE: the work's 132 tile colours, then entries 132 to 255 of
// `standard` (STAND.PAL).
void sheet_palette(const state::Work& w, const state::Rgb* standard, state::Rgb* palette);

}  // namespace tilekit
