// A whole sheet at once: every 16 x 16 cell of a picture's grid taken as a
// tile, as the pick screen's A takes them (and, laid into a map, Shift+A and
// tilekit's split).
//
// The cells are read row by row, left to right. A cell that is empty (every
// pixel transparent, or, in an indexed picture, every pixel of index 0) is
// passed over; cells past the picture's right or bottom edge are
// transparent there. Every other cell is settled as the picture pick settles
// a piece (colour/allocate.h: exact matches, free entries, the nearest
// colour; with nearest_only the nearest colour alone, the palette
// untouched), as if it were taken into the tile after the last one; a cell
// that then equals a tile of the bank (one taken before it included) is that
// tile, any other becomes a new tile, up to the bank's capacity.
#pragma once

#include <vector>

#include "colour/picture.h"
#include "state/state.h"

namespace colour {

inline constexpr int CELL_SIDE = 16;

struct SheetCell {
    int column, row;
    // The bank tile the cell is (a new one or one it equals), or NOT_FITTED
    // when the bank was full before it.
    int tile;
};
inline constexpr int NOT_FITTED = -1;

struct SheetTaking {
    // Every cell that is not empty, in order.
    std::vector<SheetCell> cells;
    int first_new = 0;  // the first new tile: the tile count before
    int added = 0;      // new tiles, first_new to first_new + added - 1
    int left_out = 0;   // cells that would have been new tiles had there been room
};

int sheet_columns(const Picture& picture);
int sheet_rows(const Picture& picture);

// Takes the sheet into w: its new tiles after the last, its tile count, and
// (without nearest_only) the palette entries its new tiles claimed. The
// cells past a full bank change nothing of w.
SheetTaking take_sheet(state::Work& w, const Picture& picture, bool nearest_only);

}  // namespace colour
