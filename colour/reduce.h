// Colour reduction over the whole work, and the shadow of one tile. Both
// rewrite tile pixels by colour similarity and never touch the palette.
#pragma once

#include "state/state.h"

namespace colour {

// Every pixel of tiles 0 to tile_count - 1 moves to the lowest tile colour
// within `threshold` of its own colour, or keeps its index when there is none.
void remap_bank_colours(state::Work& w, int threshold);
// Every pixel of tile `tile` takes the tile colour nearest to its own colour
// at half intensity.
void shadow_tile(state::Work& w, int tile);

}  // namespace colour
