// The pieces every screen's layout table is made of: boxes, the places of
// texts, and grids of cells. Plain constexpr data, so that one declaration
// serves the drawing and the hit tests alike.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/language.h"

namespace app {

// A rectangle by its two corners, upper left first, both included.
struct Box {
    int16_t x1, y1, x2, y2;
    constexpr bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// How a text stands at its anchor column: from it (`Left`), or centred on
// it, a text of n bytes then starting at x - 4n (8 pixels per byte).
enum class Anchor : uint8_t { Left, Centred };

// Where a text is drawn: its anchor, the row of its top line, and the room
// it has, the inner edges of the box or cell it stands in (what any other
// text drawn at the same anchor must fit in).
struct TextPlace {
    int16_t x, y;
    Anchor anchor;
    Box room;
    constexpr int16_t left(int bytes) const {
        return anchor == Anchor::Centred ? static_cast<int16_t>(x - 4 * bytes) : x;
    }
    int16_t left_of(const char* text) const { return left(static_cast<int>(std::strlen(text))); }
};

// A fixed text of a screen at its place; its translation stands at the
// same place.
struct Label {
    gfx::Text text;
    TextPlace place;
};

// Cells on a square pitch: cell (i, j), i = 0 to columns - 1 and j = 0 to
// rows - 1, starts at (x + pitch * i, y + pitch * j).
struct Grid {
    int16_t x, y, pitch, columns, rows;
    constexpr int16_t cell_x(int i) const { return static_cast<int16_t>(x + pitch * i); }
    constexpr int16_t cell_y(int j) const { return static_cast<int16_t>(y + pitch * j); }
    // The column and row a point lies in, rounded towards zero as the hit
    // tests have always done (so x - 1 is still column 0).
    constexpr int column_of(int px) const { return (px - x) / pitch; }
    constexpr int row_of(int py) const { return (py - y) / pitch; }
    // The last column and row of the grid's cells: the end of its hit box.
    constexpr int16_t last_x() const { return static_cast<int16_t>(cell_x(columns) - 1); }
    constexpr int16_t last_y() const { return static_cast<int16_t>(cell_y(rows) - 1); }
    // The square of cell (i, j) from offset `from` to offset `to` (both
    // included) past the cell's first pixel, on both axes.
    constexpr Box cell(int i, int j, int from, int to) const {
        return {static_cast<int16_t>(cell_x(i) + from), static_cast<int16_t>(cell_y(j) + from),
                static_cast<int16_t>(cell_x(i) + to), static_cast<int16_t>(cell_y(j) + to)};
    }
};

}  // namespace app
