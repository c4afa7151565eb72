// A picture taken apart into its distinct 16 x 16 cells, each kept once as a
// tile of a new work, and the map of where they go (state/map.h).
#pragma once

#include <functional>
#include <string>

#include "state/map.h"
#include "state/state.h"
#include "tilekit/picture_bands.h"

namespace tilekit {

// The largest picture: a map of MAP_SIDE_LIMIT cells a side.
inline constexpr uint32_t SPLIT_MAX_SIDE = uint32_t(state::MAP_SIDE_LIMIT) * 16;

struct SplitResult {
    int tiles = 0;
    bool kept_indices = false;  // false: taken through the colour allocation
    long approximated = 0;      // opaque pixels that took the nearest colour
};

// Takes the picture that `read` reads (read_picture_bands with its path, or
// the fuzzer's decoding of bytes), named `name` in the refusals, and makes
// `w`'s tiles, in the order the cells first appear (rows from the top, each
// from the left), and `map`, one cell for each 16 x 16 cell of the picture,
// every one filled. A cell is the same tile as another when their pixels are
// equal, as the picture stores them: indices in an indexed picture, colours
// otherwise, all fully transparent pixels alike. With `flips` a cell that
// is one of the eight orientations of a tile already found is that tile,
// and its map cell says which (the lowest orientation that fits).
//
// Colours as tilekit import takes them: an indexed picture whose tiles use
// only indices below 132 keeps its indices and gives its palette entries to
// the tile colours; any other goes tile by tile through the editor's colour
// allocation, from the tile colours already in w's palette. Fully
// transparent pixels become index 0. w must be fresh apart from its
// palette.
//
// Refused: a side that is not a whole number of cells or is over
// SPLIT_MAX_SIDE (the message names the size), more than TILE_CAPACITY
// distinct tiles (it names how many the picture holds), an index beyond the
// picture's palette, and whatever the picture's reading refuses.
using PictureReading = std::function<void(const PictureStart&, const PictureBand&)>;
SplitResult split_picture(const PictureReading& read, const std::string& name, bool flips, state::Work& w,
                          state::TileMap& map);

}  // namespace tilekit
