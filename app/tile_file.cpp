#include "app/tile_file.h"

namespace app {

// Not built yet: the menu buttons do nothing.
void save_tile_file() {}
void load_tile_file() {}

}  // namespace app
