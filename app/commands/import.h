// Taking pieces of a picture into the tiles: the two menu commands, which
// ask for a name, and the pick screen's entry for a picture named by any
// path (a file chooser, a dropped file).
#pragma once

#include <string>

#include "colour/picture.h"
#include "colour/sheet.h"

namespace app {

// "Pcx 파일" and "Bmp 파일": ask for a name, then run the pick as
// import_picture_at does, the typed name on the notice's second line. The
// picture's reader follows its content, whichever command was chosen.
void import_pcx();
void import_bmp();

// The pick screen's entry for a picture at any path (the desktop's file
// chooser, a file dropped on the window): reads the picture (the
// BackdropBuffer receives its view) and runs the pick screen over it
// (app/screens/picture_pick.h); a piece taken goes into the current tile, a
// whole sheet into new tiles. A picture that cannot be opened or read
// changes nothing, says so in the notice with the path's last part
// (notice_line) on its second line, and is named on stderr. Every way out
// after the picture was read shows the Palette again and puts the arrow
// cursor back. One command: the caller makes it one step of the history.
void import_picture_at(const std::string& path);

// The pick screen's A: the whole sheet settled on a copy of the work
// (colour/sheet.h), the yes/no box saying how many tiles it adds and how
// many cells did not fit, and on yes the copy becomes the work, its first
// new tile the current one. True when taken; `taken` then lists every cell
// that is not empty and the tile it became, in order, which is all that
// laying the sheet into a map needs.
bool take_whole_sheet(const colour::Picture& picture, bool keep_colours, colour::SheetTaking& taken);

// Shift+A after the sheet is taken: the picture's grid laid into the work's
// map with its top-left cell at the map screen's view place, as tilekit's
// split lays a picture out. Each cell shows the tile it became (upright),
// an empty cell or one that did not fit empties its map cell, and the map
// grows to hold the grid, up to MAP_SIDE_LIMIT a side (what lies beyond is
// left out).
void lay_sheet_into_map(const colour::Picture& picture, const colour::SheetTaking& taken);

}  // namespace app
