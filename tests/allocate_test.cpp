#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "colour/allocate.h"
#include "colour/palette.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using state::Palette;
using state::Rgb;
using platform::scripted::Scripted;

struct Entry {
    int index;
    Rgb colour;
};

std::vector<int> range(int first, int last) {
    std::vector<int> r(static_cast<size_t>(last - first + 1));
    std::iota(r.begin(), r.end(), first);
    return r;
}

constexpr Rgb A{10, 20, 30}, B{40, 50, 60}, C{70, 80, 90}, BLACK{0, 0, 0};

struct AllocCase {
    const char* name;
    int tile_count, current_tile, holder_tile;  // holder_tile holds the reserved indices
    std::vector<int> reserved;
    std::vector<Entry> entries;      // the Palette before, over the filler
    std::vector<Rgb> piece;          // pixel i; the last one repeats to pixel 255
    std::vector<int> expected;       // the same way
    std::vector<Entry> palette_after;  // the entries that change; all others stay
};
void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.name; }

const AllocCase CASES[] = {
    {"ExactMatchBelowTheLowestFreeEntry", 2, 1, 0, range(1, 20), {{10, A}, {15, B}},
     {A, B, A}, {10, 15, 10}, {}},
    {"NewColoursFillTheLowestFreeEntriesInFirstOccurrenceOrder", 2, 1, 0, range(1, 5), {},
     {B, A, B, A, C, A}, {6, 7, 6, 7, 8, 7}, {{6, B}, {7, A}, {8, C}}},
    {"AFreeEntryBelowAnExactMatchIsTakenFirst", 2, 1, 0, {1, 2, 3, 4, 20}, {{20, A}},
     {A}, {5}, {{5, A}}},
    {"EntryZeroIsNeverGivenWhileAnEntryIsFree", 2, 1, 0, range(1, 5), {{0, BLACK}},
     {BLACK}, {6}, {{6, BLACK}}},
    {"EntryZeroIsNeverGivenWhenAllAreInUse", 2, 1, 0, range(1, 131), {{0, BLACK}, {50, {5, 5, 5}}},
     {BLACK}, {50}, {}},
    {"FreeEntryWithTheSameRedAndGreenIsPassedOver", 2, 1, 0, range(1, 5), {{6, {10, 20, 31}}},
     {A, B, A}, {7, 6, 7}, {{7, A}, {6, B}}},
    {"AllInUseGivesTheNearestWithTheLowerIndexOnTies", 2, 1, 0, range(1, 131),
     {{30, {100, 100, 111}}, {40, {100, 100, 90}}, {50, {100, 100, 110}}},
     {{100, 100, 100}}, {40}, {}},
    {"CurrentTilesOldColoursAreNotReused", 1, 0, 0, range(1, 5), {}, {A}, {6}, {{6, A}}},
    {"TilesFromTheCountOnReserveNothing", 1, 0, 1, range(1, 5), {}, {A}, {1}, {{1, A}}},
};

class AllocateTest : public ::testing::TestWithParam<AllocCase> {
protected:
    Scripted io;
    void SetUp() override { harness::start_without_running(io); }
};

TEST_P(AllocateTest, PieceBecomesTheCurrentTile) {
    const AllocCase& c = GetParam();
    // Filler colours share red and green with no colour of the cases.
    for (int k = 1; k < state::TILE_COLOUR_COUNT; ++k) Palette[k] = {static_cast<uint8_t>(k), 255, 255};
    for (const Entry& e : c.entries) Palette[e.index] = e.colour;
    state::tile_count = static_cast<uint16_t>(c.tile_count);
    state::current_tile = static_cast<uint16_t>(c.current_tile);
    for (size_t i = 0; i < c.reserved.size(); ++i)
        state::TileBank[c.holder_tile][i] = static_cast<uint8_t>(c.reserved[i]);
    Rgb piece[state::TILE_SIZE];
    for (int i = 0; i < state::TILE_SIZE; ++i)
        piece[i] = c.piece[std::min<size_t>(i, c.piece.size() - 1)];
    Rgb expected_palette[256];
    std::memcpy(expected_palette, Palette, sizeof expected_palette);
    for (const Entry& e : c.palette_after) expected_palette[e.index] = e.colour;
    state::Tile other_tiles[3];
    std::memcpy(other_tiles, state::TileBank, sizeof other_tiles);
    io.dac_writes.clear();

    colour::import_piece_to_tile(state::work, state::current_tile, piece);

    for (int i = 0; i < state::TILE_SIZE; ++i)
        ASSERT_EQ(state::TileBank[c.current_tile][i], c.expected[std::min<size_t>(i, c.expected.size() - 1)])
            << "pixel " << i;
    for (int n = 0; n < 3; ++n)
        if (n != c.current_tile) {
            EXPECT_EQ(std::memcmp(other_tiles[n], state::TileBank[n], state::TILE_SIZE), 0);
        }
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(Palette[k].red, expected_palette[k].red) << "entry " << k;
        EXPECT_EQ(Palette[k].green, expected_palette[k].green) << "entry " << k;
        EXPECT_EQ(Palette[k].blue, expected_palette[k].blue) << "entry " << k;
    }
    // The allocation computes; the import command shows the new colours.
    EXPECT_TRUE(io.dac_writes.empty());
    EXPECT_EQ(state::tile_count, c.tile_count);
    EXPECT_EQ(state::current_tile, c.current_tile);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllocateTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MarkUsedColours, OnlyTileColoursOfTilesBelowTheCountAreMarked) {
    Scripted io;
    harness::start_without_running(io);
    state::tile_count = 2;
    std::memset(state::TileBank[0], 131, state::TILE_SIZE);
    state::TileBank[0][1] = 132;
    state::TileBank[0][2] = 255;
    std::memset(state::TileBank[1], 7, state::TILE_SIZE);
    std::memset(state::TileBank[2], 9, state::TILE_SIZE);
    uint8_t colour_free[state::TILE_COLOUR_COUNT] = {};
    colour::mark_used_colours(state::work, colour_free);
    for (int k = 0; k < state::TILE_COLOUR_COUNT; ++k)
        EXPECT_EQ(colour_free[k], (k == 7 || k == 131) ? 0 : 1) << k;
}

// Clear (fully transparent) pixels end as index 0 and claim no entry; the
// others are allocated as they would be without them.
TEST(ImportPieceWithClearPixels, ClearPixelsBecomeZeroAndClaimNoEntry) {
    Scripted io;
    constexpr Rgb D{1, 2, 3};
    struct Case {
        const char* name;
        std::vector<Rgb> piece;     // pixel i; the last one repeats to pixel 255
        std::vector<int> clear;     // the clear pixels
        bool all_in_use;            // entries 1 to 131 all used by tile 0
        std::vector<int> expected;  // the tile, the last one repeating
        std::vector<Entry> palette_after;
    };
    const Case cases[] = {
        // D, clear, would claim 6 before A does.
        {"clear pixels first and between", {D, A, D, B, A}, {0, 2}, false, {0, 6, 0, 7, 6}, {{6, A}, {7, B}}},
        {"a clear pixel of a colour that is nowhere else", {A, B, C, A}, {1}, false, {6, 0, 7, 6}, {{6, A}, {7, C}}},
        {"all clear", {A, B}, range(0, 255), false, {0}, {}},
        {"none clear", {A, B, C}, {}, false, {6, 7, 8}, {{6, A}, {7, B}, {8, C}}},
        // Nothing free: the stand-ins take the nearest colour, then become 0.
        {"all in use", {D, {50, 255, 250}}, {0}, true, {0, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::start_without_running(io);
        for (int k = 1; k < state::TILE_COLOUR_COUNT; ++k) Palette[k] = {static_cast<uint8_t>(k), 255, 255};
        state::tile_count = 2;
        state::current_tile = 1;
        for (int i = 0; i < state::TILE_SIZE; ++i)
            state::TileBank[0][i] = static_cast<uint8_t>(c.all_in_use ? 1 + i % 131 : 1 + i % 5);
        Rgb piece[state::TILE_SIZE];
        uint8_t clear[state::TILE_SIZE] = {};
        for (int i = 0; i < state::TILE_SIZE; ++i) piece[i] = c.piece[std::min<size_t>(i, c.piece.size() - 1)];
        for (const int i : c.clear) clear[i] = 1;
        Rgb expected_palette[256];
        std::memcpy(expected_palette, Palette, sizeof expected_palette);
        for (const Entry& e : c.palette_after) expected_palette[e.index] = e.colour;
        const Rgb piece_before[1] = {piece[0]};

        colour::import_piece_to_tile(state::work, 1, piece, clear);

        for (int i = 0; i < state::TILE_SIZE; ++i)
            ASSERT_EQ(state::TileBank[1][i], c.expected[std::min<size_t>(i, c.expected.size() - 1)]) << "pixel " << i;
        for (int k = 0; k < 256; ++k) ASSERT_EQ(Palette[k], expected_palette[k]) << "entry " << k;
        EXPECT_EQ(piece[0], piece_before[0]) << "the caller's piece is left as it was";
    }
}

}  // namespace
