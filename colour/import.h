// Taking a 16 x 16 piece of a PCX or BMP picture into the current tile.
#pragma once

namespace colour {

void import_pcx();
void import_bmp();

}  // namespace colour
