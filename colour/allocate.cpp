#include "colour/allocate.h"

#include <algorithm>

#include "colour/palette.h"

namespace colour {

using state::Rgb;
using state::TILE_COLOUR_COUNT;

// The nearest of entries 1 to 131; the lowest index wins a tie.
uint8_t nearest_tile_colour(const Rgb* palette, const Rgb& v) {
    int minimum = 36000;
    int chosen = 0;
    for (int k = 1; k < TILE_COLOUR_COUNT; ++k) {
        const int d = colour_distance(v, palette[k]);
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
uint8_t settle_colour(Rgb* palette, uint8_t* colour_free, const Rgb& v) {
    for (int k = 1; k < TILE_COLOUR_COUNT; ++k) {
        Rgb& entry = palette[k];
        if (entry.red == v.red && entry.green == v.green) {
            if (entry.blue == v.blue) {
                colour_free[k] = 0;
                return static_cast<uint8_t>(k);
            }
        } else if (colour_free[k] == 1) {
            entry = v;
            colour_free[k] = 0;
            return static_cast<uint8_t>(k);
        }
    }
    return 0;
}

void mark_used_colours(const state::Work& w, uint8_t* colour_free) {
    std::fill(colour_free, colour_free + TILE_COLOUR_COUNT, uint8_t{1});
    const int count = std::min<int>(w.header.tile_count, state::TILE_CAPACITY);
    for (int n = 0; n < count; ++n)
        for (const uint8_t index : w.tiles[n])
            if (index < TILE_COLOUR_COUNT) colour_free[index] = 0;
}

void import_piece_to_tile(state::Work& w, int tile, const Rgb* piece) {
    // Taken once, before any pixel is written: the colours of the tile being
    // replaced stay reserved for the whole import.
    uint8_t colour_free[TILE_COLOUR_COUNT];
    mark_used_colours(w, colour_free);
    uint8_t* pixels = w.tiles[tile];
    for (int i = 0; i < state::TILE_SIZE; ++i) {
        const Rgb v = piece[i];
        const uint8_t k = settle_colour(w.palette, colour_free, v);
        pixels[i] = k != 0 ? k : nearest_tile_colour(w.palette, v);
    }
}

void import_piece_to_tile(state::Work& w, int tile, const Rgb* piece, const uint8_t* clear) {
    const uint8_t* first_opaque = std::find(clear, clear + state::TILE_SIZE, 0);
    if (first_opaque == clear + state::TILE_SIZE) {
        std::fill(w.tiles[tile], w.tiles[tile] + state::TILE_SIZE, uint8_t{0});
        return;
    }
    Rgb stand_in[state::TILE_SIZE];
    const Rgb opaque = piece[first_opaque - clear];
    for (int i = 0; i < state::TILE_SIZE; ++i) stand_in[i] = clear[i] ? opaque : piece[i];
    import_piece_to_tile(w, tile, stand_in);
    for (int i = 0; i < state::TILE_SIZE; ++i)
        if (clear[i]) w.tiles[tile][i] = 0;
}

}  // namespace colour

namespace colour {

void nearest_piece_to_tile(state::Work& w, int tile, const Rgb* piece, const uint8_t* clear) {
    for (int i = 0; i < state::TILE_SIZE; ++i)
        w.tiles[tile][i] = clear[i] ? 0 : nearest_tile_colour(w.palette, piece[i]);
}

}  // namespace colour
