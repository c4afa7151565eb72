#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "state/state.h"

namespace {

// Everything a save writes and a load replaces is one Work: a copy of it is
// all the undo of a command needs, so the editor's names must be parts of
// the one instance, not arrays of their own.
TEST(State, TheEditorsNamesArePartsOfTheOneWork) {
    EXPECT_EQ(&state::TileFileHeader, &state::work.header);
    EXPECT_EQ(&state::tile_count, &state::work.header.tile_count);
    EXPECT_EQ(&state::TileBank[0][0], &state::work.tiles[0][0]);
    EXPECT_EQ(&state::TileBank[999][255], &state::work.tiles[999][255]);
    EXPECT_EQ(&state::Palette[255], &state::work.palette[255]);
}

TEST(State, ResetGivesAFreshWorkAndTheStartValues) {
    state::reset_state();
    const auto saved = std::make_unique<state::Work>(state::work);
    state::TileFileHeader.signature[39] = 1;
    state::tile_count = 7;
    state::TileBank[999][255] = 3;
    state::Palette[255] = {1, 2, 3};
    EXPECT_FALSE(state::work == *saved);  // any byte of the work counts
    state::current_tile = 5;
    state::left_colour = 9;
    state::right_colour = 10;
    state::draw_mode = state::ColourPick;
    state::running = 0;
    std::memset(state::ClipboardTile, 4, sizeof state::ClipboardTile);

    state::reset_state();
    EXPECT_TRUE(state::work == state::Work{});
    EXPECT_TRUE(state::work == *saved);
    EXPECT_EQ(state::current_tile, 0);
    EXPECT_EQ(state::left_colour, 0);
    EXPECT_EQ(state::right_colour, 131);
    EXPECT_EQ(state::draw_mode, state::Point);
    EXPECT_EQ(state::running, 1);
    EXPECT_EQ(state::ClipboardTile[255], 0);
}

}  // namespace
