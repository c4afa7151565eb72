// The menu commands on tile files (state/tile_file.h holds the format), and
// the tile file given on the command line.
#pragma once

#include <string>

namespace app {

// Ask for a name, save the work or load one, and show a notice when that
// failed. A load makes tile 0 current and shows the file's colours. The
// name typed (in capitals) stands for the one file of its folder that
// matches it without regard to case when nothing has it as typed
// (platform/files/names.h); several such files are refused with a notice. A save
// never writes over the palette or a font the editor uses.
void save_tile_file();
// Ctrl+S: saves the work into the file it was loaded from or last saved to
// (state/work_file.h), without a question, as save_tile_file saves, with the
// same refusals and notice (its second line the file's last part); a work
// without a file, or opened from a recovery copy, asks the desktop's file
// chooser for one, or the name box where the desktop has none
// (app/commands/chooser.h).
void save_to_work_file();
void load_tile_file();

// The same for a path, any path, as chosen in the desktop's file chooser or
// dropped on the window: the load's or save's notice when refused, its
// second line the file's last part, and a line on stderr that names the
// file and says why. Every work loaded or saved is handed to the desktop's
// list of recent files (platform/devices/desktop.h), as TILE_FILE_TYPE.
void load_tile_file_at(const std::string& path);
void save_tile_file_at(const std::string& path);
inline constexpr const char* TILE_FILE_TYPE = "application/x-tilesmith-tiles";

// Loads the file at path, any path, as load_tile_file loads a name: on the
// editor screen, with the load's notice when it is refused, and a line on
// stderr that says why.
void load_tile_file_at_start(const std::string& path);

// A notice's second line for a path: its last part, at most the 21 bytes
// the box holds, and only bytes the Latin font has (others as '?').
std::string notice_line(const std::string& path);

// The file to open for a name typed in the file-name box: the name, or the
// one file of its folder that matches it without regard to case; "" after a
// notice when several do.
std::string file_for_typed_name(const char* name);

}  // namespace app
