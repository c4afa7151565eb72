// Taking a 16 x 16 piece of a PCX, BMP or PNG picture into the current tile.
#pragma once

#include "colour/pictures.h"

namespace app {

// The one flow of both commands: ask for a name, decode the picture into the
// BackdropBuffer, show it in its own colours under the square pick cursor,
// and on a left click hand the framed piece to colour allocation; a right
// click cancels. Every way out after the picture was read shows the Palette
// again and puts the arrow cursor back.
void import_picture(colour::PictureReader reader);
void import_pcx();
void import_bmp();

}  // namespace app
