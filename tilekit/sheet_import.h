// Taking a decoded sheet into the tiles of a work.
#pragma once

#include "state/state.h"
#include "tilekit/layout.h"
#include "tilekit/png_sheet.h"

namespace tilekit {

struct SheetImport {
    int tiles = 0;
    bool kept_indices = false;  // false: taken through the colour allocation
    long approximated = 0;      // opaque pixels that took the nearest colour
};

// How many of the sheet's cells are tiles: the tile count text when present,
// else every cell up to the last one that is not fully transparent.
int sheet_tile_count(const Sheet& sheet, const Grid& grid, const Layout& layout);

// Replaces the tiles of the work with those of the sheet, starting from the
// tile colours already in its palette. The work must be fresh (all zero)
// apart from palette entries 0 to 131. More than max_tiles tiles are refused.
//
// An indexed sheet whose tiles use only indices below 132 keeps its indices,
// and its palette entries become the tile colours. Any other sheet goes piece
// by piece, in order, through colour::import_piece_to_tile, as the editor's
// picture import would take them one after another into tiles 0, 1, 2...
// A fully transparent pixel becomes index 0, the work's background colour,
// and claims no entry.
SheetImport import_sheet(state::Work& w, const Sheet& sheet, const Layout& layout, int max_tiles);

}  // namespace tilekit
