// A work in a console's own tile data: the tiles as 8 x 8 tiles of the
// console's layout, the sub-palettes their colours were packed into, and
// each 16 x 16 tile's sub-palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/state.h"
#include "tilekit/console_formats.h"

namespace tilekit {

struct ConsoleData {
    std::vector<uint8_t> tiles;       // four 8 x 8 tiles per tile of the work, in `order`
    std::vector<uint8_t> palettes;    // the palette memory (palette_memory)
    std::vector<uint8_t> attributes;  // one byte per tile of the work: its sub-palette
    int sub_palettes_used = 0;
};

// The work's tiles with `palette` (all 256 entries: the work's tile colours
// and the standard ones above them). Index 0 is colour 0 of every
// sub-palette; a tile's other colours, as the console stores them (two
// that it stores alike count once), must lie in one sub-palette. Refuses,
// naming at most ten tiles and their colour counts, a tile with more
// colours than a sub-palette holds, or tiles whose colours do not pack.
ConsoleData console_data(const state::Work& w, const state::Rgb* palette, const ConsoleFormat& f, QuarterOrder order);

// "tile 3 (4 colours), tile 9 (5 colours) and 2 more": the first ten.
std::string tiles_and_counts(const std::vector<std::pair<int, int>>& tiles);

}  // namespace tilekit
