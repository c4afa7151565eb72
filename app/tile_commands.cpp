#include "app/tile_commands.h"

namespace app {

// Not built yet: the menu buttons do nothing.
void new_work() {}
void next_tile() {}
void previous_tile() {}
void copy_tile() {}
void paste_tile() {}
void rotate_tile() {}
void delete_tile() {}
void insert_tile() {}
void fill_tile(int) {}
bool confirm_box(const char*, const char*) { return false; }

}  // namespace app
