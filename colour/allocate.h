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

}  // namespace colour
