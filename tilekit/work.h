// A work in the editor's tile file, held in a Work of the command's own,
// exactly as the editor holds its work after a load.
#pragma once

#include <string>

#include "state/state.h"

namespace tilekit {

// Refuses a file that is not a whole work: missing, a count other than 1 to
// 1000, or shorter than its count says.
void load_work(state::Work& w, const std::string& path);
// Writes the work as the editor's save does.
void save_work(state::Work& w, const std::string& path);

// STAND.PAL, looked up as the editor looks it up, into all 256 entries of
// `table`; without a usable copy they stay black, with a warning.
// Returns the path used ("" for none).
std::string load_standard_palette(state::Rgb* table);

}  // namespace tilekit
