// The map screen, which the key M opens from the editor screen: the work's
// map (state/map.h) at true size, painted with the bank's tiles. M or Esc
// returns to the editor screen.
//
// The view: 40 x 28 cells of 16 x 16 screen pixels from the top-left corner,
// the cell at column c and row r of the view at (16c, 16r), so that it covers
// (0, 0) to (639, 447). Each cell shows its tile in its orientation; an empty
// cell and a cell beyond the map are colour 0. The map's edge is a line of
// WHITE just outside its last column and row where it falls in the view.
// Below, in (0, 448) to (639, 479), the strip: the cell under the pointer
// (column, row, from 0), the current tile at true size in the brush's
// orientation with its number (from 1, as the editor screen shows it), the
// brush's orientation, and the map's size.
//
// Buttons and keys: the left button places the current tile in the brush's
// orientation, the right one empties, each along the whole line from the
// cell of the last pass while it stays held (a gapless stroke, one step of
// the history); P takes the tile and orientation of the cell under the
// pointer; H and V flip the brush, R and Shift+R turn it a quarter turn
// clockwise and back; the arrows scroll by a cell, with Shift by a view;
// PageDown and PageUp the current tile; S the map's size (two number boxes,
// width then height, and a question when cells with tiles would be cut);
// Ctrl+Z, Ctrl+Y undo and redo; Ctrl+S saves.
#pragma once

#include <cstdint>

#include "app/screens/layout.h"
#include "gfx/language.h"

namespace app {

inline constexpr int MAP_CELL_PIXELS = 16;
inline constexpr int MAP_VIEW_COLUMNS = 40, MAP_VIEW_ROWS = 28;
inline constexpr int MAP_STRIP_Y = MAP_VIEW_ROWS * MAP_CELL_PIXELS;  // 448
static_assert(MAP_VIEW_COLUMNS * MAP_CELL_PIXELS == 640);

// The map cell at the view's top-left corner: kept from one opening of the
// screen to the next, and brought back inside the map (so that its last
// column and row, with the edge beyond them, can be seen) when the map has
// shrunk meanwhile. Other commands read it to work where the user looks.
struct MapViewPlace {
    int column, row;
};
MapViewPlace map_view_place();
// The brush's orientation (state/map.h), kept as the view is.
uint8_t map_brush();
// A load or new work: the view back at the map's top-left corner.
void reset_map_view();
// The program's start: that, and the brush upright.
void start_map_screen();

// The strip's texts. A label is followed on its row by a space and its
// value, whose widest form the label's room leaves free: the room is the
// label's alone.
struct MapStripLabels {
    Label cell, tile, size;
};
extern const MapStripLabels MAP_STRIP_LABELS;
// The eight orientations' names, by orientation (flags as in state/map.h).
extern const Label MAP_ORIENTATION_NAMES[8];
// The size question's first line before the count of cells cut, which its
// room leaves free as DELETE_USED_CELLS's does (app/commands/tile_commands.h),
// and its second line.
extern const gfx::Text MAP_CELLS_CUT;
extern const gfx::Text MAP_SIZE_QUESTION;

// The screen's loop, nested in the editor's turn like the preview's.
void map_screen();

}  // namespace app
