// The palette that shows a picture of true colours on the 256-colour
// display, and the picture's pixels as indices into it.
//
// A picture of at most 256 colours is shown exactly: its colours in the
// order they first occur, row by row. A picture of more is quantised by
// libimagequant (with dithering), or, in a build without it
// (TILESMITH_HAVE_IMAGEQUANT undefined), mapped to the fixed colour cube
// below. The palette is for the display only: what a piece takes are the
// true colours.
#pragma once

#include <cstdint>

#include "colour/picture.h"
#include "state/state.h"

namespace colour {

// A picture of true colours (not indexed), its transparent pixels shown as
// clear_shown_as. Fills all 256 entries of palette and writes pixel (x, y)'s
// index at shown[y * width + x]. Entries that no pixel uses are black, but
// for 254, the colour of the pick's square cursor, which is white; the
// quantiser makes at most 254 colours so that it stays so. False, with
// nothing written, when the quantiser fails (out of memory).
bool make_display_palette(const Picture& picture, state::Rgb clear_shown_as, state::Rgb* palette, uint8_t* shown);

// The fallback palette: 8 reds x 8 greens x 4 blues, entry
// r * 32 + g * 4 + b, each component spread evenly over 0 to 255; a colour
// maps to the entry nearest in each component.
void cube_palette(state::Rgb* palette);
uint8_t cube_index(state::Rgb colour);

}  // namespace colour
