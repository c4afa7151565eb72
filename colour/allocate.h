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

}  // namespace colour
