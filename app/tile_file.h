// The tile file: a work (the tiles in use and the 132 tile colours) on disk.
#pragma once

namespace app {

void save_tile_file();
void load_tile_file();

}  // namespace app
