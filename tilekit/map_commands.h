// The map's part of tilekit's commands: split (a picture to a new work and
// its map file) and the map files that export writes beside the sheet.
#pragma once

#include <string>
#include <vector>

#include "state/state.h"
#include "tilekit/arguments.h"
#include "tilekit/files.h"
#include "tilekit/tilesets.h"

namespace tilekit {

// tilekit split PICTURE WORK [--flips] [--palette-from WORK2]: the work and
// its map file (state/map_file.h names it) replaced together.
int split_command(const Arguments& a);

// Wrong usage for the map's options on a command that takes none of them.
void reject_map_options(const Arguments& a, const char* command);

// export's map files. Wrong usage for --tmx without --tsx and --tscn
// without --godot, which name the tilesets the maps use.
void check_map_export(const Arguments& a);
bool exports_map(const Arguments& a);
// The files export writes for the map, to be told apart from the others,
// and the map file it reads, which none of them may be.
void add_map_files(const Arguments& a, const std::string& work_path, std::vector<std::string>& targets,
                   Inputs& inputs);
// After the work is loaded: its map file read (refused when it has none or
// it is damaged) and the map outputs added. Returns the warnings to print
// once the outputs are written.
std::vector<std::string> add_map_outputs(const Arguments& a, const std::string& work_path, const state::Work& w,
                                         const SheetFacts& facts, std::vector<Output>& outputs);

}  // namespace tilekit
