// Colour reduction over the whole work, and the shadow of the current tile.
// Both rewrite tile pixels by colour similarity and never touch the Palette
// or the DAC.
#pragma once

namespace colour {

// The threshold box, the number field, then remap_bank_colours.
void optimise_colours();
// Every pixel of tiles 0 to tile_count - 1 moves to the lowest tile colour
// within `threshold` of its own colour, or keeps its index when there is none.
void remap_bank_colours(int threshold);
// Every pixel of the current tile takes the tile colour nearest to its own
// colour at half intensity.
void shadow_tile();

}  // namespace colour
