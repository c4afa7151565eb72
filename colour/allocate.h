// Colour allocation for imported pixels: a piece of true colours becomes the
// current tile, through exact matches, free entries or the nearest colour.
#pragma once

namespace colour {

void mark_used_colours();
void import_piece_to_tile();

}  // namespace colour
