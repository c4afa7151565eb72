// Commands on the tile bank and the current tile. Cells of the map hold tile
// numbers: insert and delete renumber them (delete empties the cells of the
// tile it deletes), and every other change of a tile shows in its cells.
#pragma once

#include "gfx/language.h"

namespace app {

// The delete question's first line when the map uses the tile, followed by
// a space and the number of its cells (at most MAP_SIDE_LIMIT squared: seven
// digits, which its place keeps room for).
extern const gfx::Text DELETE_USED_CELLS;

void new_work();
void next_tile();
void previous_tile();
void copy_tile();
void paste_tile();
void rotate_tile();
void delete_tile();
void insert_tile();
void fill_tile(int which);  // 0: left_colour, 1: right_colour

}  // namespace app
