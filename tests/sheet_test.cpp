// The whole sheet at once (colour/sheet.h) against the plain way: each cell
// taken into the tile after the last by the picture pick's own allocation,
// one after another, and kept only when no tile of the bank equals it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "colour/allocate.h"
#include "colour/picture.h"
#include "colour/sheet.h"
#include "state/state.h"

namespace {

using colour::Picture;
using colour::SheetCell;
using state::Rgb;
using state::Work;

// The plain way, with the cells past a full bank settled on a copy of the
// palette, the new tiles among them counted as in use for those after them.
struct Plain {
    std::vector<SheetCell> cells;
    int added = 0, left_out = 0;
};

bool empty_cell(const Picture& p, int column, int row) {
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            const int x = column * 16 + j, y = row * 16 + i;
            if (p.inside(x, y) && !p.clear(x, y) && !(p.indexed && p.pixels[size_t(y) * p.width + x] == 0))
                return false;
        }
    return true;
}

Plain plain_sheet(Work& w, const Picture& p, bool nearest_only) {
    Plain out;
    std::vector<std::vector<uint8_t>> spilled;
    auto spill = std::make_unique<Work>();
    uint8_t spill_free[state::TILE_COLOUR_COUNT];
    bool spilling = false;
    for (int row = 0; row < colour::sheet_rows(p); ++row)
        for (int column = 0; column < colour::sheet_columns(p); ++column) {
            if (empty_cell(p, column, row)) continue;
            Rgb piece[256];
            uint8_t clear[256];
            colour::picture_piece(p, column * 16, row * 16, piece, clear);
            const int count = w.header.tile_count;
            std::vector<uint8_t> tile(256);
            if (count < state::TILE_CAPACITY) {
                auto trial = std::make_unique<Work>(w);
                if (nearest_only) colour::nearest_piece_to_tile(*trial, count, piece, clear);
                else colour::import_piece_to_tile(*trial, count, piece, clear);
                std::memcpy(tile.data(), trial->tiles[count], 256);
                int same = -1;
                for (int t = 0; t < count && same < 0; ++t)
                    if (std::memcmp(w.tiles[t], tile.data(), 256) == 0) same = t;
                if (same >= 0) {
                    EXPECT_EQ(std::memcmp(trial->palette, w.palette, sizeof w.palette), 0) << "an equal tile took colours";
                    out.cells.push_back({column, row, same});
                    continue;
                }
                w = *trial;
                w.header.tile_count = static_cast<uint16_t>(count + 1);
                out.cells.push_back({column, row, count});
                ++out.added;
                continue;
            }
            if (!spilling) {
                spilling = true;
                *spill = w;
                colour::mark_used_colours(w, spill_free);
            }
            for (int k = 0; k < 256; ++k)
                tile[k] = clear[k] ? 0
                          : nearest_only ? colour::nearest_tile_colour(spill->palette, piece[k])
                                         : [&] {
                                               const uint8_t e = colour::settle_colour(spill->palette, spill_free, piece[k]);
                                               return e ? e : colour::nearest_tile_colour(spill->palette, piece[k]);
                                           }();
            bool seen = false;
            for (int t = 0; t < state::TILE_CAPACITY && !seen; ++t) seen = std::memcmp(w.tiles[t], tile.data(), 256) == 0;
            for (const auto& s : spilled) seen = seen || s == tile;
            if (seen) {
                // (equal to a tile of the bank: that tile, else the cell of one that did not fit)
                int same = colour::NOT_FITTED;
                for (int t = 0; t < state::TILE_CAPACITY; ++t)
                    if (std::memcmp(w.tiles[t], tile.data(), 256) == 0) {
                        same = t;
                        break;
                    }
                out.cells.push_back({column, row, same});
                continue;
            }
            for (uint8_t k : tile)
                if (k < state::TILE_COLOUR_COUNT) spill_free[k] = 0;
            spilled.push_back(tile);
            ++out.left_out;
            out.cells.push_back({column, row, colour::NOT_FITTED});
        }
    return out;
}

// Cells of a few kinds: some alike, some empty, a partial last column and row.
std::unique_ptr<Picture> sheet_picture(bool indexed, int width, int height, int colours) {
    auto p = std::make_unique<Picture>();
    EXPECT_TRUE(p->allocate(width, height, indexed));
    for (int i = 0; i < 256; ++i) {
        p->palette[i] = {uint8_t(i * 37 | 1), uint8_t(255 - i * 11), uint8_t(i * 5 ^ 0x33)};
        p->clear_entry[i] = i == 7;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int cx = x / 16, cy = y / 16;
            const int cell = (cx * 7 + cy * 3) % 5 == 0 ? 1 : cx + cy * 31;  // every fifth cell alike
            const int v = (cell * 13 + (x % 16) / 4 + (y % 16) / 4 * 3) % colours;
            const bool blank = (cx + cy) % 6 == 4;
            if (indexed) {
                p->pixels[size_t(y) * width + x] = uint8_t(blank ? (cx % 2 ? 0 : 7) : 1 + v);
            } else {
                uint8_t* q = &p->pixels[(size_t(y) * width + x) * 4];
                q[0] = uint8_t(v * 3), q[1] = uint8_t(v * 7 + cx), q[2] = uint8_t(255 - v), q[3] = blank ? 40 : 255;
            }
        }
    return p;
}

TEST(Sheet, TakesEveryCellAsTheAllocationTakesOneAfterAnother) {
    struct Case {
        const char* what;
        bool indexed;
        int width, height, colours, start_count;
        bool nearest_only;
    };
    const Case cases[] = {
        {"indexed, few colours", true, 130, 70, 12, 1, false},
        {"indexed, more colours than the tile colours", true, 200, 90, 250, 3, false},
        {"true colours, a photograph's many", false, 256, 130, 240, 1, false},
        {"true colours, the bank fills up", false, 320, 200, 40, 980, false},
        {"indexed, the bank fills up", true, 320, 160, 200, 995, false},
        {"keep my colours", false, 160, 100, 90, 1, true},
        {"keep my colours, the bank fills up", true, 320, 160, 60, 990, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto picture = sheet_picture(c.indexed, c.width, c.height, c.colours);
        auto start = std::make_unique<Work>();
        for (int i = 0; i < 132; ++i) start->palette[i] = {uint8_t(i * 2), uint8_t(i), uint8_t(i * 3)};
        start->header.tile_count = static_cast<uint16_t>(c.start_count);
        for (int t = 0; t < c.start_count; ++t)
            for (int k = 0; k < 256; ++k) start->tiles[t][k] = uint8_t((t + k / 64) % 40);
        auto fast = std::make_unique<Work>(*start);
        auto plain = std::make_unique<Work>(*start);
        const colour::SheetTaking taken = colour::take_sheet(*fast, *picture, c.nearest_only);
        const Plain expected = plain_sheet(*plain, *picture, c.nearest_only);
        const auto* a = reinterpret_cast<const uint8_t*>(fast.get());
        const auto* b = reinterpret_cast<const uint8_t*>(plain.get());
        const size_t differ = std::mismatch(a, a + sizeof(Work), b).first - a;
        EXPECT_EQ(differ, sizeof(Work)) << "the works differ first at byte " << differ;
        EXPECT_EQ(taken.first_new, c.start_count);
        EXPECT_EQ(taken.added, expected.added);
        EXPECT_EQ(taken.left_out, expected.left_out);
        ASSERT_EQ(taken.cells.size(), expected.cells.size());
        for (size_t k = 0; k < taken.cells.size(); ++k) {
            EXPECT_EQ(taken.cells[k].column, expected.cells[k].column) << k;
            EXPECT_EQ(taken.cells[k].row, expected.cells[k].row) << k;
            EXPECT_EQ(taken.cells[k].tile, expected.cells[k].tile) << k;
        }
        EXPECT_GT(taken.added, 0);
        if (c.start_count > 900) {
            EXPECT_EQ(fast->header.tile_count, state::TILE_CAPACITY);
            EXPECT_GT(taken.left_out, 0);
        }
        if (c.nearest_only) {
            EXPECT_EQ(std::memcmp(fast->palette, start->palette, sizeof start->palette), 0);
        }
    }
}

TEST(Sheet, EmptyCellsAndEqualCellsAddNothing) {
    auto p = std::make_unique<Picture>();
    ASSERT_TRUE(p->allocate(40, 16, true));  // two whole cells and half of a third
    p->palette[3] = {10, 20, 30};
    p->clear_entry[9] = 1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) p->pixels[size_t(y) * 40 + x] = x < 16 ? 3 : x < 32 ? 0 : 9;
    auto w = std::make_unique<Work>();
    w->header.tile_count = 1;
    colour::SheetTaking t = colour::take_sheet(*w, *p, false);
    ASSERT_EQ(t.cells.size(), 1u) << "only the first cell is not empty";
    EXPECT_EQ(t.added, 1);
    EXPECT_EQ(t.cells[0].tile, 1);
    EXPECT_EQ(w->header.tile_count, 2);
    // Again: the cell now equals tile 1.
    t = colour::take_sheet(*w, *p, false);
    EXPECT_EQ(t.added, 0);
    ASSERT_EQ(t.cells.size(), 1u);
    EXPECT_EQ(t.cells[0].tile, 1);
    EXPECT_EQ(w->header.tile_count, 2);
}

}  // namespace
