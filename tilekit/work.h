// A work in the editor's tile file, held in the editor's own state
// (state::TileFileHeader with tile_count, state::Palette 0 to 131,
// state::TileBank), exactly as the editor holds it after a load.
#pragma once

#include <string>

#include "colour/palette.h"

namespace tilekit {

// Refuses a file that is not a whole work: missing, a count other than 1 to
// 1000, or shorter than its count says.
void load_work(const std::string& path);
// Writes the work of the editor state, as the editor's save does.
void save_work(const std::string& path);

// STAND.PAL, looked up as the editor looks it up, into all 256 entries of
// `table`; entries a missing or short file lacks stay black, with a warning.
// Returns the path used.
std::string load_standard_palette(state::Rgb* table);

}  // namespace tilekit
