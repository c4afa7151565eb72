// The tile operations of the editor screen's keys, against a model that
// works on coordinates, on tiles with a different value in every pixel (so
// that a pixel taken from the wrong place shows), and the flood fill against
// a model that spreads the colour until nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "app/commands/tile_tools.h"
#include "support/tile_model.h"

namespace {

using state::Tile;

struct Pixels {
    Tile t;
    uint8_t& at(int x, int y) { return t[x * 16 + y]; }
    uint8_t at(int x, int y) const { return t[x * 16 + y]; }
    bool operator==(const Pixels& o) const { return std::memcmp(t, o.t, sizeof t) == 0; }
};

// Every pixel a different value: pixel (x, y) holds x * 16 + y.
Pixels numbered() {
    Pixels p;
    for (int i = 0; i < 256; ++i) p.t[i] = static_cast<uint8_t>(i);
    return p;
}

Pixels random_tile(unsigned seed, int colours) {
    std::mt19937 random(seed);
    Pixels p;
    for (auto& v : p.t) v = static_cast<uint8_t>(random() % colours);
    return p;
}

int wrap(int v) { return (v + 16) % 16; }

// What pixel (x, y) takes, as the keys' help says it.
struct Transform {
    const char* key;
    std::function<void(Tile&)> run;
    std::function<std::pair<int, int>(int, int)> takes;
};

const Transform TRANSFORMS[] = {
    {"H", app::flip_horizontal, [](int x, int y) { return std::pair{15 - x, y}; }},
    {"V", app::flip_vertical, [](int x, int y) { return std::pair{x, 15 - y}; }},
    {"R", app::turn_clockwise, [](int x, int y) { return std::pair{y, 15 - x}; }},
    {"Shift+R", app::turn_anticlockwise, [](int x, int y) { return std::pair{15 - y, x}; }},
    {"Left", [](Tile& t) { app::shift_tile(t, -1, 0); }, [](int x, int y) { return std::pair{wrap(x + 1), y}; }},
    {"Right", [](Tile& t) { app::shift_tile(t, 1, 0); }, [](int x, int y) { return std::pair{wrap(x - 1), y}; }},
    {"Up", [](Tile& t) { app::shift_tile(t, 0, -1); }, [](int x, int y) { return std::pair{x, wrap(y + 1)}; }},
    {"Down", [](Tile& t) { app::shift_tile(t, 0, 1); }, [](int x, int y) { return std::pair{x, wrap(y - 1)}; }},
};

Pixels model_of(const Transform& tr, const Pixels& before) {
    Pixels after;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            const auto [fx, fy] = tr.takes(x, y);
            after.at(x, y) = before.at(fx, fy);
        }
    return after;
}

TEST(TileTools, EachTransformMovesEveryPixelWhereItsKeySays) {
    for (const Transform& tr : TRANSFORMS) {
        SCOPED_TRACE(tr.key);
        for (const Pixels& before : {numbered(), random_tile(7, 256)}) {
            Pixels got = before;
            tr.run(got.t);
            EXPECT_TRUE(got == model_of(tr, before));
        }
    }
}

// The screen's picture of the transforms: a mark in the top left corner and
// one to its right goes where a user expects it.
TEST(TileTools, AMarkInTheCornerGoesWhereTheUserExpects) {
    struct Case {
        const char* key;
        int transform;
        std::pair<int, int> corner, beside;  // where (0, 0) and (1, 0) end up
    } cases[] = {
        {"H", 0, {15, 0}, {14, 0}},  {"V", 1, {0, 15}, {1, 15}},   {"R", 2, {15, 0}, {15, 1}},
        {"Shift+R", 3, {0, 15}, {0, 14}}, {"Left", 4, {15, 0}, {0, 0}}, {"Right", 5, {1, 0}, {2, 0}},
        {"Up", 6, {0, 15}, {1, 15}},  {"Down", 7, {0, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Pixels p{};
        p.at(0, 0) = 1;
        p.at(1, 0) = 2;
        TRANSFORMS[c.transform].run(p.t);
        EXPECT_EQ(p.at(c.corner.first, c.corner.second), 1);
        EXPECT_EQ(p.at(c.beside.first, c.beside.second), 2);
        int marked = 0;
        for (uint8_t v : p.t) marked += v != 0;
        EXPECT_EQ(marked, 2);
    }
}

// R after Shift+R, H twice, V twice, four shifts one way, sixteen of one
// kind: the tile comes back.
TEST(TileTools, InversesAndCyclesGiveTheTileBack) {
    const Pixels start = random_tile(3, 256);
    struct Case {
        const char* what;
        std::vector<int> transforms;
    } cases[] = {
        {"Shift+R, R", {3, 2}},
        {"R, Shift+R", {2, 3}},
        {"H, H", {0, 0}},
        {"V, V", {1, 1}},
        {"R four times", {2, 2, 2, 2}},
        {"Left, Right", {4, 5}},
        {"Up, Down", {6, 7}},
        {"H, V, R, R", {0, 1, 2, 2}},  // a half turn is both flips
        {"Left sixteen times", std::vector<int>(16, 4)},
        {"Down sixteen times", std::vector<int>(16, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels p = start;
        for (int t : c.transforms) TRANSFORMS[t].run(p.t);
        EXPECT_TRUE(p == start);
    }
}

// The model of the fill: the colour spreads from the start to equal
// neighbours, over and over, until nothing changes.
Pixels model_fill(const Pixels& p, int x, int y, uint8_t colour) {
    const tile_model::Bytes t = tile_model::filled(tile_model::Bytes(p.t, p.t + 256), x, y, colour);
    Pixels out;
    std::memcpy(out.t, t.data(), 256);
    return out;
}

// Small pictures that show a fill's faults: spreading across a diagonal,
// wrapping around an edge, stopping at a bend, filling beyond the region.
TEST(TileTools, FloodFillTakesTheFourConnectedRegionAlone) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> walls;  // pixels of colour 1 on colour 0
        int x, y;
        uint8_t colour;
        int want_filled;  // pixels that take the colour
    } cases[] = {
        {"an empty tile: all 256", {}, 7, 9, 5, 256},
        {"two pixels across the corner shut it in: no spreading along a diagonal",
         {{0, 1}, {1, 0}}, 0, 0, 5, 1},
        {"a vertical wall at x = 8: the left half alone",
         {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7},
          {8, 8}, {8, 9}, {8, 10}, {8, 11}, {8, 12}, {8, 13}, {8, 14}, {8, 15}},
         0, 5, 5, 8 * 16},
        {"the same wall from the right half: no wrap around the edge",
         {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 6}, {8, 7},
          {8, 8}, {8, 9}, {8, 10}, {8, 11}, {8, 12}, {8, 13}, {8, 14}, {8, 15}},
         15, 5, 5, 7 * 16},
        {"the wall itself", {{8, 0}, {8, 1}, {8, 2}}, 8, 1, 5, 3},
        {"a wall with a gap: the fill goes through", {{8, 0}, {8, 1}, {8, 3}}, 15, 15, 5, 256 - 3},
        {"the same colour: nothing changes", {{3, 3}}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels p{};
        for (auto [x, y] : c.walls) p.at(x, y) = 1;
        const Pixels want = model_fill(p, c.x, c.y, c.colour);
        Pixels got = p;
        app::flood_fill(got.t, c.x, c.y, c.colour);
        EXPECT_TRUE(got == want);
        int filled = 0;
        for (int i = 0; i < 256; ++i) filled += got.t[i] != p.t[i];
        EXPECT_EQ(filled, c.want_filled);
    }
}

// Random tiles of few colours (many regions of every shape), every start.
TEST(TileTools, FloodFillAgreesWithTheModelOnRandomTiles) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Pixels p = random_tile(seed, 2 + seed % 3);
        for (int x = 0; x < 16; x += 3)
            for (int y = 0; y < 16; y += 5) {
                Pixels got = p;
                app::flood_fill(got.t, x, y, 9);
                ASSERT_TRUE(got == model_fill(p, x, y, 9)) << "seed " << seed << " at " << x << ", " << y;
            }
    }
}

TEST(TileTools, FloodFillOutsideTheTileDoesNothing) {
    const Pixels p = random_tile(5, 3);
    for (auto [x, y] : {std::pair{-1, 0}, {16, 0}, {0, -1}, {0, 16}, {-100, 300}}) {
        Pixels got = p;
        app::flood_fill(got.t, x, y, 9);
        EXPECT_TRUE(got == p) << x << ", " << y;
    }
}

std::vector<std::pair<int, int>> cells_of(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> cells;
    app::line_cells(x1, y1, x2, y2, [&](int x, int y) { cells.emplace_back(x, y); });
    return cells;
}

// The stroke's line: from its first end to its last, one step at a time,
// as many cells as its longer side plus one, never off the straight line
// by half a cell or more.
TEST(TileTools, LineCellsJoinBothEndsWithoutAGap) {
    const std::pair<std::pair<int, int>, std::pair<int, int>> ends[] = {
        {{1, 1}, {14, 1}}, {{14, 1}, {14, 14}}, {{0, 0}, {15, 15}}, {{15, 0}, {0, 15}}, {{3, 3}, {3, 3}},
        {{0, 0}, {15, 4}}, {{2, 13}, {5, 0}}, {{0, 0}, {47, 20}}, {{47, 47}, {0, 1}}, {{9, 4}, {8, 5}},
    };
    for (auto [a, b] : ends) {
        SCOPED_TRACE(::testing::Message() << a.first << "," << a.second << " to " << b.first << "," << b.second);
        const auto cells = cells_of(a.first, a.second, b.first, b.second);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), a);
        EXPECT_EQ(cells.back(), b);
        const int dx = std::abs(b.first - a.first), dy = std::abs(b.second - a.second);
        EXPECT_EQ(static_cast<int>(cells.size()), std::max(dx, dy) + 1);
        for (size_t k = 1; k < cells.size(); ++k) {
            EXPECT_LE(std::abs(cells[k].first - cells[k - 1].first), 1);
            EXPECT_LE(std::abs(cells[k].second - cells[k - 1].second), 1);
        }
        EXPECT_EQ(std::set(cells.begin(), cells.end()).size(), cells.size());
        // Distance from the true line, times the line's length: under half a cell.
        for (auto [x, y] : cells) {
            const long cross = static_cast<long>(b.first - a.first) * (y - a.second) -
                               static_cast<long>(b.second - a.second) * (x - a.first);
            EXPECT_LT(4 * cross * cross, static_cast<long>(dx * dx + dy * dy) + 1) << x << "," << y;
        }
    }
}

}  // namespace
