#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/dialogs.h"
#include "app/commands/tile_commands.h"
#include "colour/palette.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t LEFT = 9, RIGHT = 77, EDGE = 5;
const std::string BOX_RANGE = "mouse.horizontal_range 3680 4992";

enum class Box { None, Yes, No };  // whether the yes/no box must open, and the click given

// Every tile in use holds its number + 1 (byte 255, pixel (15, 15), names
// it); the current tile also has its left column, x = 0, in colour EDGE.
void set_up_bank(int count, int current) {
    state::tile_count = static_cast<uint16_t>(count);
    state::current_tile = static_cast<uint16_t>(current);
    state::left_colour = LEFT;
    state::right_colour = RIGHT;
    for (int n = 0; n < count; ++n) std::memset(state::TileBank[n], n + 1, 256);
    std::memset(state::TileBank[current], EDGE, 16);
}

// The current tile as set up, turned k quarter turns clockwise.
Bytes turned(int current, int k) {
    Bytes t(256, static_cast<uint8_t>(current + 1));
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            // The left column after 1, 2, 3 turns: top row, right column, bottom row.
            const int p[4] = {x, y, 15 - x, 15 - y};
            if (p[k % 4] == 0) t[x * 16 + y] = EDGE;
        }
    return t;
}

struct CommandCase {
    const char* what;
    int count, current;
    std::function<void()> command;
    Box box;
    int want_count, want_current;
    Bytes names;      // byte 255 of tiles 0, 1, ...; empty: not looked at
    Bytes want_tile;  // the current tile afterwards; empty: not looked at
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

class BankCommand : public ::testing::TestWithParam<CommandCase> {
protected:
    Scripted io;
    void SetUp() override { harness::start_without_running(io); }
};

TEST_P(BankCommand, KeepsTheBankInOrder) {
    const CommandCase& c = GetParam();
    set_up_bank(c.count, c.current);
    const int16_t answer_x = c.box == Box::No ? 600 : 500;
    io.step(answer_x, 353);
    io.step(answer_x, 353, input::LEFT_BUTTON);
    io.step(answer_x, 353);
    io.calls.clear();
    c.command();
    const bool box_shown = std::count(io.calls.begin(), io.calls.end(), BOX_RANGE) > 0;
    EXPECT_EQ(box_shown, c.box != Box::None);
    EXPECT_EQ(state::tile_count, c.want_count);
    EXPECT_EQ(state::current_tile, c.want_current);
    for (size_t n = 0; n < c.names.size(); ++n) EXPECT_EQ(state::TileBank[n][255], c.names[n]) << "tile " << n;
    if (!c.want_tile.empty()) {
        const uint8_t* tile = state::TileBank[state::current_tile];
        EXPECT_EQ(Bytes(tile, tile + 256), c.want_tile);
    }
}

using app::delete_tile, app::insert_tile, app::next_tile, app::previous_tile, app::rotate_tile;

INSTANTIATE_TEST_SUITE_P(
    Cases, BankCommand,
    ::testing::Values(
        CommandCase{"next inside the work", 5, 2, next_tile, Box::None, 5, 3, {1, 2, 3, 4, 5, 0}, {}},
        CommandCase{"next at the last tile, yes", 5, 4, next_tile, Box::Yes, 6, 5, {1, 2, 3, 4, 5, 0}, {}},
        CommandCase{"next at the last tile, no", 5, 4, next_tile, Box::No, 5, 4, {1, 2, 3, 4, 5, 0}, {}},
        CommandCase{"next at 999, yes", 999, 998, next_tile, Box::Yes, 1000, 999, {}, {}},
        CommandCase{"next at index 999", 1000, 999, next_tile, Box::None, 1000, 999, {}, {}},
        CommandCase{"previous", 5, 2, previous_tile, Box::None, 5, 1, {}, {}},
        CommandCase{"previous at 0", 5, 0, previous_tile, Box::None, 5, 0, {}, {}},
        CommandCase{"delete the last tile", 5, 4, delete_tile, Box::Yes, 4, 3, {1, 2, 3, 4, 0, 0}, {}},
        CommandCase{"delete a middle tile", 5, 2, delete_tile, Box::Yes, 4, 2, {1, 2, 4, 5, 0, 0}, {}},
        CommandCase{"delete, no", 5, 2, delete_tile, Box::No, 5, 2, {1, 2, 3, 4, 5, 0}, turned(2, 0)},
        CommandCase{"delete the only tile", 1, 0, delete_tile, Box::None, 1, 0, {1, 0}, {}},
        CommandCase{"insert at 0", 3, 0, insert_tile, Box::None, 4, 0, {0, 1, 2, 3, 0}, Bytes(256, 0)},
        CommandCase{"insert into a full bank", 1000, 5, insert_tile, Box::None, 1000, 5, {1, 2, 3, 4, 5, 6},
                    turned(5, 0)},
        CommandCase{"rotate once", 3, 1, rotate_tile, Box::None, 3, 1, {1, 2, 3}, turned(1, 1)},
        CommandCase{"rotate four times", 3, 1, [] { for (int i = 0; i < 4; ++i) rotate_tile(); }, Box::None,
                    3, 1, {}, turned(1, 0)},
        CommandCase{"fill with the right button", 3, 1, [] { app::fill_tile(1); }, Box::None, 3, 1, {},
                    Bytes(256, RIGHT)},
        CommandCase{"fill with the left button", 3, 1, [] { app::fill_tile(0); }, Box::None, 3, 1, {},
                    Bytes(256, LEFT)},
        CommandCase{"copy, delete, paste", 5, 2, [] { app::copy_tile(); delete_tile(); app::paste_tile(); },
                    Box::Yes, 4, 2, {1, 2, 3, 5, 0}, turned(2, 0)}),
    [](const ::testing::TestParamInfo<CommandCase>& p) { return "case" + std::to_string(p.index); });

TEST(TileCommands, RotationTurnsTheLeftColumnIntoTheTopRow) {
    // The same check as the table's, spelt out on bytes: byte x * 16 + 0 is
    // the top row.
    std::memset(state::TileBank[0], 0, 256);
    std::memset(state::TileBank[0], 5, 16);
    state::current_tile = 0;
    app::rotate_tile();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) EXPECT_EQ(state::TileBank[0][x * 16 + y], y == 0 ? 5 : 0) << x << "," << y;
}

TEST(TileCommands, NewWorkStartsOverWithTheStandardColours) {
    Scripted io;
    harness::start_without_running(io);
    const Bytes standard(reinterpret_cast<uint8_t*>(state::Palette), reinterpret_cast<uint8_t*>(state::Palette) + 768);
    std::memset(state::Palette, 3, 396);  // as after a load of other colours
    colour::set_palette(state::Palette);
    set_up_bank(7, 6);
    std::memset(state::TileBank[900], 1, 256);
    std::memset(state::ClipboardTile, 8, 256);
    state::draw_mode = state::FilledRectangle;

    app::new_work();
    EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(state::Palette), reinterpret_cast<uint8_t*>(state::Palette) + 768), standard);
    EXPECT_EQ(io.dac_table[0][0], standard[0] >> 2);
    EXPECT_EQ(io.dac_table[131][2], standard[131 * 3 + 2] >> 2);
    EXPECT_EQ(state::tile_count, 1);
    EXPECT_EQ(state::current_tile, 0);
    EXPECT_EQ(state::left_colour, 0);
    EXPECT_EQ(state::right_colour, 131);
    EXPECT_EQ(state::draw_mode, state::Point);
    EXPECT_TRUE(std::all_of(&state::TileBank[0][0], &state::TileBank[0][0] + sizeof state::TileBank, [](uint8_t v) { return v == 0; }));
    app::paste_tile();
    EXPECT_EQ(Bytes(state::TileBank[0], state::TileBank[0] + 256), Bytes(256, 0));
}

// A click at (x, y) as asked; the pointer is held inside 460..624 x 313..355.
struct BoxClick {
    int16_t x, y;
    Box answer;  // None: the click is ignored and a later yes answers
};

TEST(ConfirmBox, RangeHoldsThePointerAndYesIsTestedFirst) {
    const BoxClick clicks[] = {
        {550, 353, Box::Yes}, {551, 353, Box::No},  {461, 351, Box::Yes}, {460, 353, Box::None},
        {550, 369, Box::Yes}, {639, 479, Box::No},  {500, 340, Box::None}, {624, 400, Box::No},
    };
    for (const BoxClick& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Scripted io;
        harness::start_without_running(io);
        io.calls.clear();
        io.step(c.x, c.y);
        io.step(c.x, c.y, input::LEFT_BUTTON);
        io.step(c.x, c.y);
        bool later_click_used = false;
        io.then([&] { later_click_used = true; });
        io.step(500, 353);
        io.step(500, 353, input::LEFT_BUTTON);
        io.step(500, 353);
        const bool yes = app::confirm_box("a", "b");
        EXPECT_EQ(later_click_used, c.answer == Box::None);
        EXPECT_EQ(yes, c.answer != Box::No);
        EXPECT_GE(input::mouse_state.x, 460);
        EXPECT_LE(input::mouse_state.x, 624);
        EXPECT_GE(input::mouse_state.y, 313);
        EXPECT_LE(input::mouse_state.y, 355);
        const std::vector<std::string> ranges = {
            BOX_RANGE, "mouse.vertical_range 2504 2840", "mouse.horizontal_range 0 5112",
            "mouse.vertical_range 0 3832"};
        EXPECT_EQ(io.calls, ranges);
        EXPECT_EQ(io.buttons_held, 0);  // returned only once the button was up
        auto at = [&io](int x, int y) { return io.shown_frame[y * 640 + x]; };
        EXPECT_EQ(at(460, 313), 255);
        EXPECT_EQ(at(461, 314), 0);
        EXPECT_EQ(at(630, 351), 0);
        EXPECT_EQ(at(550, 369), 0);
        EXPECT_EQ(at(639, 370), 255);
    }
}

}  // namespace
