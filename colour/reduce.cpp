#include "colour/reduce.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "state/state.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/fields.h"

// The Palette does not change while either rewrite runs, so a pixel's new
// index depends on its old index alone. Each rewrite therefore searches the
// tile colours once per palette index and then only looks its pixels up: the
// result is that of searching anew for every pixel, at a fraction of the cost.

namespace colour {

using namespace state;

namespace {

// colour_distance, inlined into the searches below: they make up to 256 x 132
// comparisons per command.
inline int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// The lowest tile colour within `threshold` of entry v, or v itself.
uint8_t reduced_index(int v, int threshold) {
    for (int k = 0; k < TILE_COLOUR_COUNT; ++k)
        if (distance(Palette[v], Palette[k]) <= threshold) return static_cast<uint8_t>(k);
    return static_cast<uint8_t>(v);  // only possible for an interface entry
}

// The tile colour nearest to entry v at half intensity; the lowest index wins
// a tie.
uint8_t shadow_index(int v) {
    const Rgb half{static_cast<uint8_t>(Palette[v].red / 2), static_cast<uint8_t>(Palette[v].green / 2),
                   static_cast<uint8_t>(Palette[v].blue / 2)};
    int minimum = 60000;
    int chosen = 0;
    for (int k = 0; k < TILE_COLOUR_COUNT; ++k) {
        const int d = distance(Palette[k], half);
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

void remap_bank_colours(int threshold) {
    uint8_t map[PALETTE_SIZE];
    for (int v = 0; v < PALETTE_SIZE; ++v) map[v] = reduced_index(v, threshold);
    const int count = std::min<int>(state::tile_count, state::TILE_CAPACITY);
    for (int n = 0; n < count; ++n)
        remap_tile(map, state::TileBank[n]);
}

void optimise_colours() {
    uint8_t* frame = state::FrameBuffer;
    gfx::fill_box(250, 218, 390, 262, 0, frame);
    gfx::draw_box(250, 218, 390, 262, 255, frame);
    gfx::draw_box(251, 219, 389, 261, 255, frame);
    gfx::draw_line(250, 238, 390, 238, 255, frame);
    gfx::draw_text(252, 221, "최적화정도(1~99)"_johab, 255, 0, frame);
    gfx::present_frame(frame);
    char typed[3] = {};
    // Esc and an empty Enter give 0: only identical colours merge.
    const int threshold = input::read_number_field(252, 242, typed, 2, 255, 0);
    remap_bank_colours(threshold);
}

void shadow_tile() {
    // One tile holds few distinct indices: search only for those.
    int16_t map[PALETTE_SIZE];
    std::fill(map, map + PALETTE_SIZE, int16_t{-1});
    for (uint8_t& pixel : state::TileBank[state::current_tile]) {
        if (map[pixel] < 0) map[pixel] = shadow_index(pixel);
        pixel = static_cast<uint8_t>(map[pixel]);
    }
}

}  // namespace colour
