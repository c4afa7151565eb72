// The menu commands on tile files (state/tile_file.h holds the format).
#pragma once

namespace app {

// Ask for a name, save the work or load one, and show a notice when that
// failed. A load makes tile 0 current and shows the file's colours.
void save_tile_file();
void load_tile_file();

}  // namespace app
