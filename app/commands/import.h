// Taking a 16 x 16 piece of a PCX, BMP or PNG picture into the current tile.
#pragma once

#include <string>

#include "colour/pictures.h"

namespace app {

// The one flow of both commands: ask for a name, decode the picture into the
// BackdropBuffer, show it in its own colours under the square pick cursor,
// and on a left click hand the framed piece to colour allocation; a right
// click cancels. Every way out after the picture was read shows the Palette
// again and puts the arrow cursor back.
void import_picture(colour::PictureReader reader);
// The same flow for a picture at a path, any path, without the name box (a
// picture chosen in the desktop's file chooser or dropped on the window):
// read as its content says, PCX by its first byte, PNG by its signature,
// else as BMP; the notice's second line is the file's last part.
void import_picture_at(const std::string& path);
void import_pcx();
void import_bmp();

}  // namespace app
