// The picture pick: the picture full screen in its own colours under the
// square cursor that frames the 16 x 16 piece a left click takes; a right
// click (or Esc) cancels. Its keys, each new beside the original's screen,
// which stays as it was until one of them is pressed:
//
//   arrows        scroll the view over a picture larger than the screen by
//                 16 pixels, with Shift by a screen;
//   G             snaps the square to the picture's 16-pixel grid: the cell
//                 under the pointer, framed just outside it so that its edge
//                 pixels show, its column and row named; G again frees it.
//                 The snap holds for the rest of the run;
//   K             keeps my colours: the piece takes the nearest of the tile
//                 colours, and no palette entry changes (K again: the
//                 allocation of new colours, the default);
//   A             takes the whole sheet (colour/sheet.h).
//
// Once a key has been pressed a line in a corner away from the pointer says
// which colour mode is on, and with the snap the cell's column and row.
#pragma once

#include <cstdint>

#include "colour/picture.h"
#include "state/state.h"

namespace app {

// What the pick shows: the picture, and the colours and indices (width x
// height, row by row) that show it on the display.
struct PickPicture {
    const colour::Picture* picture;
    state::Rgb palette[state::PALETTE_SIZE];
    const uint8_t* shown;
};

// What stays while the pick runs again after a question: where the view
// stands and the colour mode.
struct PickState {
    int view_x = 0, view_y = 0;  // the picture's pixel at the screen's (0, 0)
    bool keep_colours = false;
    bool keys_used = false;
};

enum class PickAnswer { Cancelled, Piece, WholeSheet, WholeSheetIntoMap };

struct PickResult {
    PickAnswer answer = PickAnswer::Cancelled;
    // Piece: its colours in tile order and its clear pixels.
    state::Rgb piece[state::TILE_SIZE];
    uint8_t clear[state::TILE_SIZE];
};

// The pick's loop over the BackdropBuffer, which it keeps showing the view
// (the area past a smaller picture left as it was). Runs with the picture's
// palette on the display and its own cursor; puts neither back.
PickResult run_picture_pick(const PickPicture& p, PickState& state);

// The view of the picture at the state's position into the BackdropBuffer.
void show_view(const PickPicture& p, const PickState& state);

// The snap back to its start, free (the run's start does it).
void forget_grid_snap();

}  // namespace app
