// The map screen (key M) on the scripted binding: what it shows of the map,
// pixel for pixel; the strokes that place and empty, P and the brush, the
// scrolling, the current tile, the map's size, undo and redo there; a tile
// painted on the editor screen in every cell of it; and what its passes
// present.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "app/screens/map_screen.h"
#include "gfx/text.h"
#include "platform/devices/devices.h"
#include "state/history.h"
#include "state/map.h"
#include "state/state.h"
#include "state/work_status.h"
#include "support/key_script.h"

namespace {

using namespace platform;
using namespace key_script;
using state::make_cell;
using state::MapCell;

// The middle of view cell (c, r). The screen reads the buttons after it
// presents: a position held for two steps of the script is the one the
// buttons of the second act at.
At view_cell(int c, int r) { return {static_cast<int16_t>(16 * c + 7), static_cast<int16_t>(16 * r + 7)}; }
constexpr At STRIP{300, 470};  // the cursor clear of the view, and of the editor screen's menu box

MapCell& map(int column, int row) { return state::work_map.at(column, row); }

// The view as the map and the bank say, for the view's origin (c0, r0):
// each cell its tile in its orientation, 0 where empty or beyond the map,
// the edge in white just beyond the last column and row.
void expect_view(const Scripted& io, int c0, int r0) {
    const state::TileMap& m = state::work_map;
    const int right = 16 * (m.width - c0), bottom = 16 * (m.height - r0);
    for (int y = 0; y < 448; ++y)
        for (int x = 0; x < 640; ++x) {
            const int column = c0 + x / 16, row = r0 + y / 16;
            uint8_t want = 0;
            if (m.holds(column, row) && !state::cell_empty(m.at(column, row))) {
                state::Tile shown;
                state::orient_tile(state::TileBank[state::cell_tile(m.at(column, row))],
                                   state::cell_orientation(m.at(column, row)), shown);
                want = shown[(x % 16) * 16 + y % 16];
            }
            if ((x == right && y <= bottom) || (y == bottom && x <= right)) want = 255;
            ASSERT_EQ(io.shown_frame[y * 640 + x], want) << "at " << x << ", " << y;
        }
}

// The strip's tile: the current tile at true size in the brush's orientation.
void expect_strip_tile(const Scripted& io, int tile, uint8_t orientation) {
    state::Tile shown;
    state::orient_tile(state::TileBank[tile], orientation, shown);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(io.shown_frame[(456 + y) * 640 + 168 + x], shown[x * 16 + y]) << x << ", " << y;
}

// A map of 50 x 30 with a cell of each orientation of tiles 0 to 2 in the
// first rows and one in its last cell.
void set_up_map() {
    set_up(3, 0);
    state::resize_map(state::work_map, 50, 30);
    for (int o = 0; o < 8; ++o) map(2 * o, 1) = make_cell(o % 3, static_cast<uint8_t>(o));
    map(3, 3) = make_cell(2, 0);
    map(49, 29) = make_cell(1, 5);
}

TEST(MapScreen, ShowsTheMapAtTrueSizeWithItsEdgeAndMOrEscReturns) {
    for (int leave : {SHORTCUT_M, SHORTCUT_ESC}) {
        Script s;
        Bank start;
        Bytes editor;
        s.then(set_up_map);
        s.rest();
        s.check([&] {
            start = Bank::now();
            editor = screen_without_credits(s.io);
        });
        s.press(SHORTCUT_M, STRIP);
        s.check([&] { expect_view(s.io, 0, 0); }, STRIP);
        // The far corner: the view stops where the cell beyond the last
        // column and row, with the edge, is still in sight.
        s.press(SHORTCUT_SHIFT_RIGHT, STRIP);
        s.press(SHORTCUT_SHIFT_DOWN, STRIP);
        s.check([&] {
            EXPECT_EQ(app::map_view_place().column, 11);
            EXPECT_EQ(app::map_view_place().row, 3);
            expect_view(s.io, 11, 3);
        }, STRIP);
        s.press(leave);
        s.check([&] {
            EXPECT_EQ(screen_without_credits(s.io), editor);
            EXPECT_TRUE(Bank::now() == start);
            EXPECT_EQ(state::undo_steps_held(), 0u);
        });
        s.run();
    }
}

// Left places the current tile in the brush's orientation, right empties;
// a stroke that jumps in three passes takes every cell of the line between,
// and each stroke is one step, undone and redone on the screen.
TEST(MapScreen, StrokesPlaceAndEmptyWithoutGapsOneStepEach) {
    Script s;
    std::set<std::pair<int, int>> want;
    for (int k = 1; k <= 20; ++k) want.insert({k, 2});
    for (int k = 2; k <= 15; ++k) want.insert({20, k});
    auto placed = [] {
        std::set<std::pair<int, int>> p;
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                if (map(c, r) == make_cell(1, 0)) p.insert({c, r});
        return p;
    };
    s.then([] { set_up(2, 1); });
    s.rest();
    s.press(SHORTCUT_M, STRIP);
    s.at(view_cell(1, 2), L, 2);
    s.at(view_cell(20, 2), L, 2);
    s.at(view_cell(20, 15), L, 2);
    s.rest(STRIP, 3);
    s.check([&] {
        EXPECT_EQ(placed(), want);
        EXPECT_EQ(state::undo_steps_held(), 1u);
        EXPECT_EQ(s.io.titles.back()[0], '*');
        expect_view(s.io, 0, 0);
    }, STRIP);
    // The right button empties along its own stroke: (5, 2) to (9, 2).
    s.at(view_cell(5, 2), R, 2);
    s.at(view_cell(9, 2), R, 2);
    s.rest(STRIP, 3);
    s.check([&] {
        for (int k = 5; k <= 9; ++k) want.erase({k, 2});
        EXPECT_EQ(placed(), want);
        EXPECT_EQ(state::undo_steps_held(), 2u);
        expect_view(s.io, 0, 0);
    }, STRIP);
    s.press(SHORTCUT_UNDO, STRIP);
    s.press(SHORTCUT_UNDO, STRIP);
    s.check([&] {
        EXPECT_TRUE(placed().empty());
        EXPECT_TRUE(state::map_is_start_map(state::work_map));
        EXPECT_FALSE(state::work_modified());
        expect_view(s.io, 0, 0);
    }, STRIP);
    s.press(SHORTCUT_REDO, STRIP);
    s.check([&] {
        EXPECT_EQ(placed().size(), 33u);
        expect_view(s.io, 0, 0);
    }, STRIP);
    // Off the map (the strip) the stroke stops; back on, it goes on from
    // there alone, in the same step.
    s.at(view_cell(30, 20), L, 2);
    s.at(STRIP, L, 2);
    s.at(view_cell(34, 20), L, 2);
    s.rest(STRIP, 3);
    s.check([&] {
        EXPECT_EQ(placed().size(), 35u);
        EXPECT_EQ(state::undo_steps_held(), 2u);
    }, STRIP);
    s.press(SHORTCUT_ESC);
    s.run();
}

// H, V, R and Shift+R change the brush as state/map.h's algebra says (the
// tile's pixels stay as they are); P takes a cell's tile and orientation;
// a click places the brush, and the strip shows the tile as it would be
// placed.
TEST(MapScreen, TheBrushAndP) {
    struct Case {
        const char* keys;
        std::vector<int> codes;
        uint8_t brush;
    };
    using state::FLIP_DIAGONAL;
    using state::FLIP_HORIZONTAL;
    using state::FLIP_VERTICAL;
    const Case cases[] = {
        {"H", {SHORTCUT_H}, FLIP_HORIZONTAL},
        {"V", {SHORTCUT_V}, FLIP_VERTICAL},
        {"R", {SHORTCUT_R}, FLIP_DIAGONAL | FLIP_HORIZONTAL},
        {"Shift+R", {SHORTCUT_SHIFT_R}, FLIP_DIAGONAL | FLIP_VERTICAL},
        {"R R", {SHORTCUT_R, SHORTCUT_R}, FLIP_HORIZONTAL | FLIP_VERTICAL},
        {"R H", {SHORTCUT_R, SHORTCUT_H}, FLIP_DIAGONAL},
        {"R R R R", {SHORTCUT_R, SHORTCUT_R, SHORTCUT_R, SHORTCUT_R}, 0},
        {"V H Shift+R", {SHORTCUT_V, SHORTCUT_H, SHORTCUT_SHIFT_R}, FLIP_DIAGONAL | FLIP_HORIZONTAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Script s;
        Bank start;
        s.then(set_up_map);
        s.rest();
        s.press(SHORTCUT_M, STRIP);
        // P on the empty cell (0, 0) takes nothing. A key acts at the
        // pointer where the pass before it left it.
        s.rest(view_cell(0, 0), 2);
        s.press(SHORTCUT_P, view_cell(0, 0));
        s.check([&] {
            EXPECT_EQ(state::current_tile, 0);
            EXPECT_EQ(app::map_brush(), 0);
            start = Bank::now();
        }, view_cell(0, 0));
        for (int code : c.codes) s.press(code, STRIP);
        s.check([&] {
            EXPECT_EQ(app::map_brush(), c.brush);
            EXPECT_TRUE(Bank::now() == start) << "the brush changes no tile";
            expect_strip_tile(s.io, 0, c.brush);
        }, STRIP);
        s.at(view_cell(10, 10), 0, 2);
        s.at(view_cell(10, 10), L);
        s.rest(view_cell(12, 1), 2);
        s.press(SHORTCUT_P, view_cell(12, 1));
        s.rest(STRIP, 2);
        s.check([&] {
            EXPECT_EQ(map(10, 10), make_cell(0, c.brush));
            EXPECT_EQ(state::current_tile, 0);  // (12, 1): tile 6 % 3 in orientation 6
            EXPECT_EQ(app::map_brush(), 6);
            expect_strip_tile(s.io, 0, 6);
            expect_view(s.io, 0, 0);
        }, STRIP);
        s.rest(view_cell(2, 1), 2);
        s.press(SHORTCUT_P, view_cell(2, 1));
        s.check([&] {
            EXPECT_EQ(state::current_tile, 1);
            EXPECT_EQ(app::map_brush(), 1);
        }, view_cell(2, 1));
        s.press(SHORTCUT_H, STRIP);  // the brush is kept until the next opening
        s.press(SHORTCUT_M);
        s.press(SHORTCUT_M, STRIP);
        s.check([&] { EXPECT_EQ(app::map_brush(), 1 ^ state::FLIP_HORIZONTAL); }, STRIP);
        s.press(SHORTCUT_H, STRIP);
        s.press(SHORTCUT_ESC);
        s.run();
    }
}

// The arrows move the view a cell, Shift a whole view, within the map; the
// view stays where it was left; PageDown and PageUp walk the bank, within
// it, and make no step.
TEST(MapScreen, ScrollingAndTheCurrentTile) {
    Script s;
    s.then([] {
        set_up(3, 0);
        state::resize_map(state::work_map, 100, 70);
        for (int k = 0; k < 70; ++k) map(k, k) = make_cell(k % 3, static_cast<uint8_t>(k % 8));
    });
    s.rest();
    s.press(SHORTCUT_M, STRIP);
    const struct {
        int key, column, row;
    } moves[] = {
        {SHORTCUT_LEFT, 0, 0},         {SHORTCUT_UP, 0, 0},          {SHORTCUT_RIGHT, 1, 0},
        {SHORTCUT_DOWN, 1, 1},         {SHORTCUT_SHIFT_RIGHT, 41, 1}, {SHORTCUT_SHIFT_RIGHT, 61, 1},
        {SHORTCUT_RIGHT, 61, 1},       {SHORTCUT_SHIFT_DOWN, 61, 29}, {SHORTCUT_SHIFT_DOWN, 61, 43},
        {SHORTCUT_SHIFT_LEFT, 21, 43}, {SHORTCUT_SHIFT_UP, 21, 15},   {SHORTCUT_SHIFT_UP, 21, 0},
    };
    for (const auto& m : moves) {
        s.press(m.key, STRIP);
        s.check([&s, m] {
            EXPECT_EQ(app::map_view_place().column, m.column) << m.key;
            EXPECT_EQ(app::map_view_place().row, m.row) << m.key;
            expect_view(s.io, m.column, m.row);
        }, STRIP);
    }
    s.press(SHORTCUT_PAGE_DOWN, STRIP, 5);
    s.check([&] { EXPECT_EQ(state::current_tile, 2); }, STRIP);
    s.press(SHORTCUT_PAGE_UP, STRIP);
    s.check([&] { EXPECT_EQ(state::current_tile, 1); }, STRIP);
    s.press(SHORTCUT_M);
    s.press(SHORTCUT_M, STRIP);
    s.check([&] {
        EXPECT_EQ(app::map_view_place().column, 21);
        EXPECT_EQ(state::undo_steps_held(), 0u);
    }, STRIP);
    s.press(SHORTCUT_ESC);
    s.run();
}

// S asks for the width, then the height; cells with tiles cut away ask
// first. A change of size is one step; a side left empty keeps its value.
TEST(MapScreen, TheMapsSizeThroughTwoBoxes) {
    struct Case {
        const char* typed;
        std::vector<At> answers;
        int width, height;
        bool stepped;
    };
    const Case cases[] = {
        {"30\r20\r", {NO}, 50, 30, false},     // would cut (49, 29): no
        {"30\r20\r", {YES}, 30, 20, true},
        {"\r200\r", {}, 50, 200, true},        // grows: nothing cut, no question
        {"\x1b\x1b", {}, 50, 30, false},       // Esc twice: both kept
        {"9999\r1\r", {YES}, 1024, 1, true},   // past the limit: the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Script s;
        s.then(set_up_map);
        s.rest();
        s.press(SHORTCUT_M, STRIP);
        s.io.keys(c.typed);
        s.press(SHORTCUT_S, STRIP);
        for (At a : c.answers) s.click(a);
        s.rest(STRIP, 3);
        s.check([&] {
            EXPECT_EQ(state::work_map.width, c.width);
            EXPECT_EQ(state::work_map.height, c.height);
            EXPECT_EQ(state::undo_steps_held(), c.stepped ? 1u : 0u);
            for (int r = 0; r < 1024; ++r)
                for (int col = 0; col < 1024; ++col)
                    if (!state::work_map.holds(col, r)) {
                        ASSERT_EQ(map(col, r), state::EMPTY_CELL) << col << "," << r;
                    }
            expect_view(s.io, app::map_view_place().column, app::map_view_place().row);
        }, STRIP);
        s.press(SHORTCUT_UNDO, STRIP);
        s.check([&] {
            EXPECT_EQ(state::work_map.width, 50);
            EXPECT_EQ(state::work_map.height, 30);
            EXPECT_EQ(map(49, 29), make_cell(1, 5));
            EXPECT_EQ(map(14, 1), make_cell(1, 7));
            expect_view(s.io, app::map_view_place().column, app::map_view_place().row);
        }, STRIP);
        s.press(SHORTCUT_ESC);
        s.run();
    }
}

// A pixel painted on the editor screen is in every cell of that tile at the
// next opening; the map's cells hold the tile, not its pixels.
TEST(MapScreen, APixelPaintedOnTheEditorShowsInEveryCellOfItsTile) {
    Script s;
    s.then(set_up_map);
    s.rest();
    s.press(SHORTCUT_M, STRIP);
    s.press(SHORTCUT_M);
    s.then([] { state::draw_mode = state::Point; });
    s.at(cell(5, 9), L, 2);  // tile 0, the current one
    s.rest();
    s.press(SHORTCUT_M, STRIP);
    s.check([&] {
        EXPECT_EQ(state::TileBank[0][5 * 16 + 9], LEFT);
        expect_view(s.io, 0, 0);
        // Cells (0, 1), (6, 1), (12, 1): tile 0 in orientations 0, 3, 6.
        EXPECT_EQ(s.io.shown_frame[(16 + 9) * 640 + 0 + 5], LEFT);
    }, STRIP);
    s.press(SHORTCUT_ESC);
    s.run();
}

// Standing still the screen presents no row; a click presents only the
// rows of the cell it placed; a scroll of a 1024 x 1024 map by a cell a
// frame presents only the rows that change, and the strip's.
TEST(MapScreen, WhatItsPassesPresent) {
    Script s;
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> named;
    bool recording = false;
    s.io.on_frame = [&](Scripted& io) {
        if (recording) named.push_back(io.rows_shown);
    };
    auto rows = [](const std::vector<std::pair<uint16_t, uint16_t>>& runs) {
        std::set<int> r;
        for (auto [first, count] : runs)
            for (int k = first; k < first + count; ++k) r.insert(k);
        return r;
    };
    s.then([] {
        set_up(2, 1);
        state::resize_map(state::work_map, 1024, 1024);
        // Rows 5 and 6 of the map: a band with a tile in every fourth cell.
        for (int c = 0; c < 1024; c += 4) map(c, 5) = map(c, 6) = make_cell(0, 0);
    });
    s.rest();
    s.press(SHORTCUT_M, view_cell(20, 20));
    s.rest(view_cell(20, 20), 3);
    s.then([&] { recording = true; });
    s.rest(view_cell(20, 20), 8);
    s.check([&] {
        for (const auto& f : named) EXPECT_TRUE(f.empty()) << "an idle pass presented rows";
        named.clear();
    }, view_cell(20, 20));
    s.at(view_cell(20, 20), L);
    s.rest(view_cell(20, 20), 3);
    s.check([&] {
        std::set<int> all;
        for (const auto& f : named)
            for (int r : rows(f)) all.insert(r);
        std::set<int> cell_rows;
        for (int y = 320; y < 336; ++y) cell_rows.insert(y);
        EXPECT_EQ(all, cell_rows) << "a placement presents its cell's rows alone";
        EXPECT_EQ(map(20, 20), make_cell(1, 0));
        named.clear();
    }, view_cell(20, 20));
    for (int k = 0; k < 3; ++k) {
        s.press(SHORTCUT_RIGHT, view_cell(20, 20));
        s.check([&] {
            std::set<int> all;
            for (const auto& f : named)
                for (int r : rows(f)) all.insert(r);
            for (int r : all)
                EXPECT_TRUE((r >= 80 && r < 112) || (r >= 320 && r < 336) || r >= 448) << "row " << r;
            EXPECT_TRUE(all.count(80) && all.count(111)) << "the band moved";
            named.clear();
        }, view_cell(20, 20));
    }
    s.press(SHORTCUT_ESC);
    s.run();
}

}  // namespace
