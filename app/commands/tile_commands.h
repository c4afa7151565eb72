// Commands on the tile bank and the current tile.
#pragma once

namespace app {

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
