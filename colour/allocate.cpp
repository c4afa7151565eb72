#include "colour/allocate.h"

#include <algorithm>

#include "state/state.h"
#include "colour/palette.h"

namespace colour {

using namespace state;

namespace {

// The nearest of entries 1 to 131; the lowest index wins a tie.
uint8_t nearest_tile_colour(const Rgb& v) {
    int minimum = 36000;
    int chosen = 0;
    for (int k = 1; k < TILE_COLOUR_COUNT; ++k) {
        const int d = colour_distance(v, Palette[k]);
        if (d < minimum) {
            minimum = d;
            chosen = k;
        }
    }
    return static_cast<uint8_t>(chosen);
}

// The first of entries 1 to 131 that settles the pixel: an exact match, or a
// free entry, which then receives the colour. An entry with the pixel's red
// and green but another blue is passed over even when it is free. 0 when
// nothing settles it.
uint8_t settle(const Rgb& v) {
    for (int k = 1; k < TILE_COLOUR_COUNT; ++k) {
        Rgb& entry = Palette[k];
        if (entry.red == v.red && entry.green == v.green) {
            if (entry.blue == v.blue) {
                state::colour_free[k] = 0;
                return static_cast<uint8_t>(k);
            }
        } else if (state::colour_free[k] == 1) {
            entry = v;
            state::colour_free[k] = 0;
            return static_cast<uint8_t>(k);
        }
    }
    return 0;
}

}  // namespace

void mark_used_colours() {
    std::fill(state::colour_free, state::colour_free + TILE_COLOUR_COUNT, uint8_t{1});
    const int count = std::min<int>(state::tile_count, state::TILE_CAPACITY);
    for (int n = 0; n < count; ++n)
        for (const uint8_t index : state::TileBank[n])
            if (index < TILE_COLOUR_COUNT) state::colour_free[index] = 0;
}

void import_piece_to_tile() {
    // Taken once, before any pixel is written: the colours of the tile being
    // replaced stay reserved for the whole import.
    mark_used_colours();
    uint8_t* tile = state::current_tile_pixels();
    for (int i = 0; i < state::TILE_SIZE; ++i) {
        const Rgb v = state::import_rgb[i];
        const uint8_t k = settle(v);
        tile[i] = k != 0 ? k : nearest_tile_colour(v);
    }
    set_palette(Palette);
}

}  // namespace colour
