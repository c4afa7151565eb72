// The desktop's file chooser for the editor screen's keys, and the files
// dropped on the window (platform/devices/desktop.h).
//
// While the chooser is open the editor screen stays as it was, turn by turn
// at the cost of an idle turn (editor_still_turn), so that the window is
// drawn and its events handled; Esc in the window gives the chooser up. A
// cancel changes nothing and says nothing; an error changes nothing and is
// told on stderr. Where the session has no chooser (no bus, no portal) each
// key asks with the name box instead, as the menu's commands do, and the
// first time says so on stderr.
#pragma once

#include <string>

namespace app {

// Ctrl+O: a work chosen, loaded as 불러오기 loads one.
void open_chosen_work();
// Ctrl+Shift+S, and Ctrl+S for a work without a file: the work saved under
// a path chosen anywhere, which becomes its file.
void save_work_as_chosen();
// Ctrl+I: a picture chosen, shown in the pick screen.
void import_chosen_picture();

// At the start of a turn of the editor screen: the oldest drop on the window
// not yet taken, as one step. Its first file is opened, a tile file as
// 불러오기 loads it and anything else as a picture in the pick screen; the
// rest are named on stderr as left. False when no drop waits.
bool take_dropped_file();

// The desktop's answer for a request of this run: nothing told yet, no
// folder remembered. Called at the start of every run of the program.
void reset_chooser();

// True for a file that begins with the tile file's signature, or whose name
// ends in .til in any case: a drop of it is a load, of anything else a
// picture.
bool looks_like_tile_file(const std::string& path);

}  // namespace app
