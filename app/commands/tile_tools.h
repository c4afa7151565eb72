// The operations of the editor screen's keys on one tile, and the cells of a
// gapless stroke. Plain functions on a Tile: pixel (x, y) is byte x * 16 + y,
// x to the right and y downwards as on the canvas.
#pragma once

#include <cstdint>

#include "state/state.h"

namespace app {

// Left to right: pixel (x, y) takes (15 - x, y).
void flip_horizontal(state::Tile& tile);
// Top to bottom: pixel (x, y) takes (x, 15 - y).
void flip_vertical(state::Tile& tile);
// A quarter turn clockwise, as the menu's rotation: (x, y) takes (y, 15 - x).
void turn_clockwise(state::Tile& tile);
// A quarter turn the other way: (x, y) takes (15 - y, x).
void turn_anticlockwise(state::Tile& tile);
// The content moves dx cells to the right and dy cells down, wrapping
// around: pixel (x, y) takes ((x - dx) mod 16, (y - dy) mod 16).
void shift_tile(state::Tile& tile, int dx, int dy);
// The 4-connected region of pixels equal to pixel (x, y) takes colour.
// Nothing happens outside 0 to 15.
void flood_fill(state::Tile& tile, int x, int y, uint8_t colour);

// The cells of the straight line from (x1, y1) to (x2, y2), both ends
// included, in the order of Bresenham's algorithm from the first end:
// visit(x, y) for each. Cells are steps of one in x, y or both.
template <typename Visit>
void line_cells(int x1, int y1, int x2, int y2, Visit visit) {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, sx = x1 < x2 ? 1 : -1;
    const int dy = y2 > y1 ? y1 - y2 : y2 - y1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        visit(x1, y1);
        if (x1 == x2 && y1 == y2) return;
        const int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// A point-tool stroke: the cell it painted last and by which button. While
// that button stays held, the next cell is reached by the whole line from
// there, so a fast stroke leaves no gaps; a new stroke (nothing painted yet,
// or the other button) visits its own cell alone.
struct PointStroke {
    bool painted = false;
    int x = 0, y = 0;
    uint8_t mask = 0;
};
template <typename Visit>
void stroke_to(PointStroke& stroke, int x, int y, uint8_t mask, Visit visit) {
    if (stroke.painted && stroke.mask == mask)
        line_cells(stroke.x, stroke.y, x, y, visit);
    else
        visit(x, y);
    stroke = {true, x, y, mask};
}

}  // namespace app
