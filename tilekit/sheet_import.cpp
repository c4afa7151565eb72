/*
 * Fills the tiles of a work from a decoded sheet. import_sheet derives the grid, settles the tile
 * count and then takes one of two routes: an indexed sheet with low enough indices is copied as it
 * is, and any other goes tile by tile through take_piece, which lets the colour allocation choose
 * the entries. Tiles in the work are stored column by column, sheets row by row, so both routes
 * swap the order.
 */
#include "tilekit/sheet_import.h"

#include <string>

#include "colour/allocate.h"
#include "state/state.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

bool cell_transparent(const Sheet& sheet, uint32_t x0, uint32_t y0) {
    for (uint32_t x = 0; x < CELL; ++x)
        for (uint32_t y = 0; y < CELL; ++y)
            if (!sheet.transparent(x0 + x, y0 + y)) return false;
    return true;
}

state::Rgb rgb_at(const Sheet& sheet, uint32_t x, uint32_t y) {
    const size_t at = size_t(y) * sheet.width + x;
    // Needs an index within the palette; import_sheet checks this for every tile before take_piece
    // gets here.
    if (sheet.indexed) return sheet.plte[sheet.indices[at]];
    return {sheet.rgba[at * 4], sheet.rgba[at * 4 + 1], sheet.rgba[at * 4 + 2]};
}

// Returns how many opaque pixels did not get their own colour.
long take_piece(state::Work& w, const Sheet& sheet, uint32_t x0, uint32_t y0, int tile) {
    state::Rgb piece[state::TILE_SIZE];
    bool clear[state::TILE_SIZE];
    int first_opaque = -1;
    for (int x = 0; x < CELL; ++x)
        for (int y = 0; y < CELL; ++y) {
            const int at = x * CELL + y;
            clear[at] = sheet.transparent(x0 + x, y0 + y);
            piece[at] = rgb_at(sheet, x0 + x, y0 + y);
            if (!clear[at] && first_opaque < 0) first_opaque = at;
        }
    // Set before the early return, so that a fully transparent tile still counts.
    w.header.tile_count = uint16_t(tile + 1);
    if (first_opaque < 0) return 0;  // the tile stays all index 0
    // A transparent pixel stands in as a copy of an opaque one, so that it
    // settles where that one does and claims no entry of its own.
    for (int at = 0; at < state::TILE_SIZE; ++at)
        if (clear[at]) piece[at] = piece[first_opaque];
    colour::import_piece_to_tile(w, tile, piece);
    long approximated = 0;
    for (int at = 0; at < state::TILE_SIZE; ++at) {
        if (clear[at]) w.tiles[tile][at] = 0;
        else if (w.palette[w.tiles[tile][at]] != piece[at]) ++approximated;
    }
    return approximated;
}

}  // namespace

int sheet_tile_count(const Sheet& sheet, const Grid& grid, const Layout& layout) {
    const int cells = grid.cells();
    // A count from the file wins over the scan, but must fit the grid: with 20 cells, 0 and 21 are
    // refused.
    if (sheet.tile_count_note >= 0) {
        if (sheet.tile_count_note < 1 || sheet.tile_count_note > cells)
            refuse("the sheet says it holds " + std::to_string(sheet.tile_count_note) + " tiles but has " +
                   std::to_string(cells) + " cells");
        return int(sheet.tile_count_note);
    }
    int count = cells;
    // Works back from the last cell, so empty cells between tiles stay: 20 cells with the last
    // three transparent give 17 tiles.
    while (count > 0 && cell_transparent(sheet, tile_x(grid, layout, count - 1), tile_y(grid, layout, count - 1)))
        --count;
    if (count == 0) refuse("the sheet holds no tiles: every cell is fully transparent");
    return count;
}

SheetImport import_sheet(state::Work& w, const Sheet& sheet, const Layout& layout, int max_tiles) {
    const Grid grid = sheet_grid(sheet.width, sheet.height, layout);
    const int tiles = sheet_tile_count(sheet, grid, layout);
    if (tiles > max_tiles)
        refuse("the sheet holds " + std::to_string(tiles) + " tiles; a work holds at most " +
               std::to_string(max_tiles));

    SheetImport result;
    result.tiles = tiles;
    result.kept_indices = sheet.indexed;
    // This pass changes nothing in the work, so a bad index is refused before any tile is written.
    // One index of 132 or more in any tile sends the whole sheet through the allocation.
    if (sheet.indexed) {
        for (int t = 0; t < tiles; ++t) {
            const uint32_t x0 = tile_x(grid, layout, t), y0 = tile_y(grid, layout, t);
            for (uint32_t y = 0; y < CELL; ++y)
                for (uint32_t x = 0; x < CELL; ++x) {
                    const uint8_t index = sheet.indices[size_t(y0 + y) * sheet.width + x0 + x];
                    if (index >= sheet.plte.size())
                        refuse("tile " + std::to_string(t) + " has a pixel of index " + std::to_string(index) +
                               ", beyond the sheet's palette of " + std::to_string(sheet.plte.size()) +
                               " colours");
                    if (index >= state::TILE_COLOUR_COUNT) result.kept_indices = false;
                }
        }
    }

    if (result.kept_indices) {
        // A sheet palette shorter than 132 entries leaves the work's remaining colours as they
        // were.
        for (size_t i = 0; i < sheet.plte.size() && i < size_t(state::TILE_COLOUR_COUNT); ++i)
            w.palette[i] = sheet.plte[i];
        for (int t = 0; t < tiles; ++t) {
            const uint32_t x0 = tile_x(grid, layout, t), y0 = tile_y(grid, layout, t);
            for (int x = 0; x < CELL; ++x)
                for (int y = 0; y < CELL; ++y)
                    w.tiles[t][x * CELL + y] = sheet.indices[size_t(y0 + y) * sheet.width + x0 + x];
        }
        w.header.tile_count = uint16_t(tiles);
    } else {
        // Order matters, since each tile starts from the palette the earlier ones left.
        for (int t = 0; t < tiles; ++t)
            result.approximated += take_piece(w, sheet, tile_x(grid, layout, t), tile_y(grid, layout, t), t);
    }
    return result;
}

}  // namespace tilekit
