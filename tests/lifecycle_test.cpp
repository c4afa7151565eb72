#include <gtest/gtest.h>

#include "colour/palette.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;

TEST(Lifecycle, StartUpInOrderThenTurnsUntilRunningDrops) {
    Scripted io;
    io.step(100, 100);
    io.step(100, 100);
    io.then([] { state::running = 0; });  // as the quit command does, inside a turn
    io.step(100, 100);
    const int status = harness::run_program(io);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> start = {
        "video.controller_info", "video.mode_info 257", "video.set_mode 257", "mouse.reset",
        "mouse.horizontal_range 0 5120", "mouse.vertical_range 0 3840",
        "mouse.set_position 2560 1920", "mouse.ratio 1 1"};
    ASSERT_GE(io.calls.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(io.calls.begin(), io.calls.begin() + 8), start);
    EXPECT_EQ(io.calls.back(), "video.text_mode");  // text mode comes back at the end
    EXPECT_EQ(io.frames_shown, 3);  // the turn that quit still presented its frame
    // The DAC shows STAND.PAL from the first frame on.
    EXPECT_EQ(io.dac_table[255][0], 63);
    EXPECT_EQ(state::tile_count, 1);
    EXPECT_EQ(state::current_tile, 0);
    EXPECT_EQ(state::left_colour, 0);
    EXPECT_EQ(state::right_colour, 131);
    EXPECT_EQ(state::draw_mode, state::Point);
}

TEST(Lifecycle, WithoutMouseDriverPrintsTheMessageAndReadsOneKey) {
    Scripted io;
    io.reset_result = 0;
    io.key('x');
    const int status = harness::run_program(io);
    EXPECT_NE(status, 0);
    EXPECT_EQ(io.console_output, "\nMouse Driver Not Found!\n");
    EXPECT_EQ(io.calls.back(), "console.write");
    EXPECT_TRUE(io.in_text_mode);
    EXPECT_EQ(io.frames_shown, 0);
    EXPECT_EQ(state::FrameBuffer, nullptr);  // no image was allocated
    EXPECT_EQ(io.read_key(), platform::KEY_END_OF_INPUT);  // exactly one key was taken
}

TEST(Lifecycle, EndOfInputAlsoEndsTheMissingMousePath) {
    Scripted io;
    io.reset_result = 0;
    EXPECT_NE(harness::run_program(io), 0);
    EXPECT_EQ(io.console_output, "\nMouse Driver Not Found!\n");
}

TEST(Lifecycle, TileCountIsTheHeaderField) {
    state::TileFileHeader.tile_count = 7;
    EXPECT_EQ(state::tile_count, 7);
    state::tile_count = 3;
    EXPECT_EQ(state::TileFileHeader.tile_count, 3);
}

}  // namespace
