#include "colour/reduce.h"

#include <algorithm>

#include "app/state.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/fields.h"

namespace colour {

namespace {

void apply_map(const ColourMap map, uint8_t* tile) {
    for (int i = 0; i < app::TILE_SIZE; ++i) tile[i] = map[tile[i]];
}

}  // namespace

void reduction_map(int threshold, ColourMap map) {
    for (int v = 0; v < PALETTE_SIZE; ++v) {
        map[v] = static_cast<uint8_t>(v);  // no tile colour near enough: the pixel keeps v
        for (int k = 0; k < TILE_COLOUR_COUNT; ++k) {
            if (colour_distance(Palette[v], Palette[k]) <= threshold) {
                map[v] = static_cast<uint8_t>(k);
                break;
            }
        }
    }
}

void shadow_map(ColourMap map) {
    for (int v = 0; v < PALETTE_SIZE; ++v) {
        const Rgb half{static_cast<uint8_t>(Palette[v].red / 2),
                       static_cast<uint8_t>(Palette[v].green / 2),
                       static_cast<uint8_t>(Palette[v].blue / 2)};
        int minimum = 60000;
        int chosen = 0;
        for (int k = 0; k < TILE_COLOUR_COUNT; ++k) {
            const int d = colour_distance(Palette[k], half);
            if (d < minimum) {  // strictly: the lowest index wins a tie
                minimum = d;
                chosen = k;
            }
        }
        map[v] = static_cast<uint8_t>(chosen);
    }
}

void remap_bank_colours(int threshold) {
    ColourMap map;
    reduction_map(threshold, map);
    const int count = std::min<int>(app::tile_count, app::TILE_CAPACITY);
    for (int n = 0; n < count; ++n) apply_map(map, app::TileBank[n]);
}

void optimise_colours() {
    uint8_t* frame = app::FrameBuffer;
    gfx::fill_box(250, 218, 390, 262, 0, frame);
    gfx::draw_box(250, 218, 390, 262, 255, frame);
    gfx::draw_box(251, 219, 389, 261, 255, frame);
    gfx::draw_line(250, 238, 390, 238, 255, frame);
    gfx::draw_text(252, 221, "최적화정도(1~99)"_johab, 255, 0, frame);
    gfx::present_frame(frame);
    char typed[3] = {};
    const int threshold = input::read_number_field(252, 242, typed, 2, 255, 0);
    remap_bank_colours(threshold);
}

void shadow_tile() {
    ColourMap map;
    shadow_map(map);
    apply_map(map, app::current_tile_pixels());
}

}  // namespace colour
