// Colour reduction over the whole work, and the shadow of the current tile.
// Both rewrite tile pixels by colour similarity and never touch the Palette
// or the DAC.
#pragma once

#include <cstdint>

namespace colour {

// A new index for every old one. The Palette does not change while a pixel
// rewrite runs, so a pixel's new index depends on its old index alone: each
// command computes this table once and applies it to every pixel.
using ColourMap = uint8_t[256];

// The threshold box, the number field, then remap_bank_colours.
void optimise_colours();
// Every pixel of tiles 0 to tile_count - 1 moves to the lowest tile colour
// within `threshold` of its own colour (or keeps its index when there is none).
void remap_bank_colours(int threshold);
// Every pixel of the current tile takes the tile colour nearest to its own
// colour at half intensity.
void shadow_tile();

// The tables behind the two rewrites, from the current Palette.
void reduction_map(int threshold, ColourMap map);
void shadow_map(ColourMap map);

}  // namespace colour
