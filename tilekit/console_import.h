// A console's tile data taken back into a work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/state.h"
#include "tilekit/console_formats.h"

namespace tilekit {

struct ConsoleInput {
    std::vector<uint8_t> tiles;       // four 8 x 8 tiles per tile of the work
    std::vector<uint8_t> palettes;    // the console's palette memory
    std::vector<uint8_t> attributes;  // one byte per tile; empty: all sub-palette 0
    std::string tiles_name, palettes_name, attributes_name;  // for the messages
};

struct ConsoleImport {
    int tiles = 0;
    int colours = 0;  // tile colours given, colour 0 included
};

// Fills the tiles of the fresh work `w` (its palette already holds the
// colours it starts from): the same pixels in the same places, colour 0 of
// every sub-palette as index 0 with the colour of sub-palette 0's colour 0,
// and each other colour the console's data gives as one new index from 1
// on, in the order the tiles first use them. Refuses data of a size that
// is not whole tiles, 1 to max_tiles of them, palettes or attributes of
// the wrong size, a sub-palette number the console lacks, and more colours
// than a work's 132.
ConsoleImport import_console_data(state::Work& w, const ConsoleFormat& f, QuarterOrder order, const ConsoleInput& in,
                             int max_tiles);

}  // namespace tilekit
