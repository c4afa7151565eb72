// The Palette: 256 entries of 8-bit red, green and blue. Entries 0 to 131 are
// the tile colours, 132 to 255 the interface colours.
#pragma once

#include <cstdint>

namespace colour {

inline constexpr int PALETTE_SIZE = 256;
inline constexpr int TILE_COLOUR_COUNT = 132;

struct Rgb {
    uint8_t red, green, blue;
};
static_assert(sizeof(Rgb) == 3);

// The system's one table of colours, all zero until STAND.PAL is loaded.
extern Rgb Palette[PALETTE_SIZE];

// Reads up to 768 bytes of the named file into the table. Entries the file
// does not hold (a missing or short file) keep the values they had.
void load_palette_file(const char* name, Rgb* table);
// Programs all 256 DAC entries from a snapshot of the table.
void set_palette(const Rgb* table);
// The DAC protocol itself: index, then red, green, blue shifted to 6 bits.
void program_dac(const Rgb* table);
int colour_distance(const Rgb& a, const Rgb& b);

}  // namespace colour
