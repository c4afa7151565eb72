// Packing the tiles' colour sets into a console's sub-palettes: each set
// must lie whole in one sub-palette of at most `capacity` colours, and
// there are `bins` sub-palettes. Not optimal (the problem is hard), but it
// finds a packing whenever a first fit of the sets sorted by size, largest
// first, finds one.
#pragma once

#include <cstdint>
#include <vector>

namespace tilekit {

// The distinct colours of one tile, ascending; colour 0 is not among them.
using ColourSet = std::vector<uint16_t>;

struct Packing {
    bool packed = false;
    std::vector<ColourSet> bins;   // the colours of each sub-palette, ascending
    std::vector<int> bin_of_set;   // for each set given, its sub-palette (-1 when left out)
    std::vector<int> left_out;     // the sets given that found no room, in their order
};

// Sets larger than `capacity` must have been refused before. Tries, in
// turn, a first fit of the distinct sets largest first, a first fit of
// every set given largest first (the same set again may go elsewhere),
// and a best fit of the distinct sets (the sub-palette that grows least);
// the first that packs is kept. When none does, left_out names the sets
// the first of them found no room for.
Packing pack_colour_sets(const std::vector<ColourSet>& sets, int bins, int capacity);

}  // namespace tilekit
