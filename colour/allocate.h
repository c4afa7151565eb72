// Colour allocation for imported pixels: a piece of true colours becomes a
// tile of the work, through exact matches, free entries or the nearest colour.
// Only the Work changes: the command that imports shows the new colours.
#pragma once

#include <cstdint>

#include "state/state.h"

namespace colour {

// colour_free: TILE_COLOUR_COUNT flags, 1 for an entry that no tile from 0
// to tile_count - 1 uses.
void mark_used_colours(const state::Work& w, uint8_t* colour_free);
// The TILE_SIZE colours of piece, in tile order, into tile `tile`; palette
// entries that no tile uses receive new colours. The free flags are taken
// afresh for each piece and kept only while it is settled.
void import_piece_to_tile(state::Work& w, int tile, const state::Rgb* piece);
// The same for a piece with fully transparent pixels (clear: TILE_SIZE flags,
// 1 for such a pixel): those become index 0 and claim no entry. While the
// piece is allocated each of them stands in as a copy of the first pixel
// that is not clear, so it settles where that one does; then it is set to
// 0. A piece without clear pixels is allocated as above; one of nothing
// else leaves the palette alone and the tile all 0.
void import_piece_to_tile(state::Work& w, int tile, const state::Rgb* piece, const uint8_t* clear);

// Keep my colours: each pixel that is not clear takes the nearest of the
// tile colours 1 to 131 (the lower index of two as near), a clear one index
// 0; no palette entry changes.
void nearest_piece_to_tile(state::Work& w, int tile, const state::Rgb* piece, const uint8_t* clear);

// The two steps of the allocation of one pixel, for the sheet taking
// (colour/sheet.h), which settles many pieces in a row:
// the first of entries 1 to 131 that settles colour v (an exact match, or a
// free entry, which then receives v and is no longer free), or 0;
uint8_t settle_colour(state::Rgb* palette, uint8_t* colour_free, const state::Rgb& v);
// and the nearest of entries 1 to 131, the lowest index winning a tie.
uint8_t nearest_tile_colour(const state::Rgb* palette, const state::Rgb& v);

}  // namespace colour
