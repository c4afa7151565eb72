// The palette's file and the display's colour table: STAND.PAL read into a
// table of 256 entries, the DAC programmed from one, and the distance that
// every search for a near colour uses.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "state/state.h"

namespace colour {

// Reads up to 768 bytes of the named file into the table. Entries the file
// does not hold (a missing or short file) keep the values they had.
void load_palette_file(const char* name, state::Rgb* table);
// Programs all 256 DAC entries from a snapshot of the table.
void set_palette(const state::Rgb* table);
// The DAC protocol itself: index, then red, green, blue shifted to 6 bits.
void program_dac(const state::Rgb* table);

// The sum of the absolute differences of the components, 0 to 765. Inline:
// the searches of the colour merge, shadow and allocation make up to 256 x
// 132 comparisons per command.
inline int colour_distance(const state::Rgb& a, const state::Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

}  // namespace colour
