#include "colour/reduce.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "colour/palette.h"

// The palette does not change while either rewrite runs, so a pixel's new
// index depends on its old index alone. Each rewrite therefore searches the
// tile colours once per palette index and then only looks its pixels up: the
// result is that of searching anew for every pixel, at a fraction of the cost.

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;
using state::TILE_COLOUR_COUNT;

namespace {

// The lowest tile colour within `threshold` of entry v, or v itself.
uint8_t reduced_index(const Rgb* palette, int v, int threshold) {
    for (int k = 0; k < TILE_COLOUR_COUNT; ++k)
        if (colour_distance(palette[v], palette[k]) <= threshold) return static_cast<uint8_t>(k);
    return static_cast<uint8_t>(v);  // only possible for an interface entry
}

// The tile colour nearest to entry v at half intensity; the lowest index wins
// a tie.
uint8_t shadow_index(const Rgb* palette, int v) {
    const Rgb half{static_cast<uint8_t>(palette[v].red / 2), static_cast<uint8_t>(palette[v].green / 2),
                   static_cast<uint8_t>(palette[v].blue / 2)};
    int minimum = 60000;
    int chosen = 0;
    for (int k = 0; k < TILE_COLOUR_COUNT; ++k) {
        const int d = colour_distance(palette[k], half);
        if (d < minimum) {
            minimum = d;
            chosen = k;
        }
    }
    return static_cast<uint8_t>(chosen);
}

// Eight pixels per load and store: the lookups of one word are independent
// of one another, which keeps the loads of the table in flight together.
void remap_tile(const uint8_t* map, uint8_t* tile) {
    for (int i = 0; i < state::TILE_SIZE; i += 8) {
        uint64_t word;
        std::memcpy(&word, tile + i, 8);
        const uint64_t mapped =
            uint64_t{map[word & 0xFF]} | uint64_t{map[(word >> 8) & 0xFF]} << 8 |
            uint64_t{map[(word >> 16) & 0xFF]} << 16 | uint64_t{map[(word >> 24) & 0xFF]} << 24 |
            uint64_t{map[(word >> 32) & 0xFF]} << 32 | uint64_t{map[(word >> 40) & 0xFF]} << 40 |
            uint64_t{map[(word >> 48) & 0xFF]} << 48 | uint64_t{map[word >> 56]} << 56;
        std::memcpy(tile + i, &mapped, 8);
    }
}

}  // namespace

void remap_bank_colours(state::Work& w, int threshold) {
    uint8_t map[PALETTE_SIZE];
    for (int v = 0; v < PALETTE_SIZE; ++v) map[v] = reduced_index(w.palette, v, threshold);
    const int count = std::min<int>(w.header.tile_count, state::TILE_CAPACITY);
    for (int n = 0; n < count; ++n)
        remap_tile(map, w.tiles[n]);
}

void shadow_tile(state::Work& w, int tile) {
    // One tile holds few distinct indices: search only for those.
    int16_t map[PALETTE_SIZE];
    std::fill(map, map + PALETTE_SIZE, int16_t{-1});
    for (uint8_t& pixel : w.tiles[tile]) {
        if (map[pixel] < 0) map[pixel] = shadow_index(w.palette, pixel);
        pixel = static_cast<uint8_t>(map[pixel]);
    }
}

}  // namespace colour
