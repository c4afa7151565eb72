// Taking pieces of a picture into the tiles: the two menu commands, which
// ask for a name, and the pick screen's entry for a picture named by any
// path (a file chooser, a dropped file).
#pragma once

#include <string>

#include "colour/picture.h"
#include "colour/sheet.h"

namespace app {

// "Pcx 파일" and "Bmp 파일": ask for a name, then pick_picture_file. The
// picture's reader follows its content, whichever command was chosen.
void import_pcx();
void import_bmp();

// Reads the picture at `path` (the BackdropBuffer receives its view) and
// runs the pick screen over it (app/screens/picture_pick.h); a piece taken
// goes into the current tile, a whole sheet into new tiles. A picture that
// cannot be opened or read changes nothing and says so in the notice,
// shown_name (at most 21 bytes) on its second line. Every way out after the
// picture was read shows the Palette again and puts the arrow cursor back.
// One command: the caller makes it one step of the history.
void pick_picture_file(const std::string& path, const char* shown_name);

// The pick screen's A: the whole sheet settled on a copy of the work
// (colour/sheet.h), the yes/no box saying how many tiles it adds and how
// many cells did not fit, and on yes the copy becomes the work, its first
// new tile the current one. True when taken; `taken` then lists every cell
// that is not empty and the tile it became, in order, which is all that
// laying the sheet into a map needs.
bool take_whole_sheet(const colour::Picture& picture, bool keep_colours, colour::SheetTaking& taken);

}  // namespace app
