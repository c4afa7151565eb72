#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens/browser.h"
#include "app/language/language.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/image.h"
#include "support/text_region.h"

namespace {

using platform::scripted::ProgramEnded;
using platform::scripted::Scripted;
using Screen = std::vector<uint8_t>;

// Varied pictures, different for every place of the bank: gradients,
// checks, rings, stripes, diamonds and speckles in the 132 tile colours.
uint8_t pattern_pixel(int n, int x, int y) {
    const int base = (n * 37) % 132;
    int v = 0;
    switch (n % 6) {
        case 0: v = x + y; break;
        case 1: v = ((x / 4 + y / 4) % 2) * 40 + n % 7; break;
        case 2: v = ((x - 8) * (x - 8) + (y - 8) * (y - 8)) / 6; break;
        case 3: v = ((x + 2 * y + n) % 8 < 4) ? 11 : 66; break;
        case 4: v = std::abs(x - 8) + std::abs(y - 7); break;
        case 5: v = (x * 7 + y * 13 + n * 3) % 17 * 5; break;
    }
    return static_cast<uint8_t>((base + v) % 132);
}

void fill_bank() {
    for (int n = 0; n < state::TILE_CAPACITY; ++n)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) state::TileBank[n][x * 16 + y] = pattern_pixel(n, x, y);
}

bool has_ink(const Screen& s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (s[y * 640 + x]) return true;
    return false;
}

void put_tile(Screen& s, int n, int left, int top) {
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) s[(top + y) * 640 + left + x] = state::TileBank[n][x * 16 + y];
}

// The composed screen, drawn here from the bank and the texts it must carry.
Screen backdrop_reference() {
    Screen s(gfx::SCREEN_SIZE, 0);
    for (int n = 0; n < 1000; ++n) put_tile(s, n, 16 * (n % 40), 16 * (n / 40));
    gfx::draw_box(0, 402, 639, 479, 255, s.data());
    gfx::draw_text(30, 413, "타일번호 :"_johab, 255, 0, s.data());
    gfx::draw_text(30, 431, "존재여부 :"_johab, 255, 0, s.data());
    gfx::draw_text(30, 449, "그림     :"_johab, 255, 0, s.data());
    return s;
}

// One pass over the backdrop: the square cursor with its hot spot at
// (px, py), the number shown, whether the tile exists, and its preview.
Screen pass_reference(int px, int py, int n, const std::string& shown, bool exists) {
    Screen s = backdrop_reference();
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            const uint8_t v = input::pick_cursor[j * 16 + i];
            if (v != input::CURSOR_TRANSPARENT) s[(py + j) * 640 + px + i] = v;
        }
    gfx::draw_text(120, 413, shown.c_str(), 255, 0, s.data());
    gfx::draw_text(120, 431, exists ? "존재한다"_johab : "존재안한다"_johab, 255, 0, s.data());
    put_tile(s, n, 120, 449);
    return s;
}

struct BrowserTest : ::testing::Test {
    Scripted io;
    void SetUp() override { start(io); }
    static void start(Scripted& d) {
        harness::start_without_running(d);
        fill_bank();
    }
    // True when the browser returned, false when it was still open as the
    // script ran out.
    bool browse() {
        try {
            app::browse_tiles();
            return true;
        } catch (const ProgramEnded&) {
            return false;
        }
    }
};

TEST(PointedTile, IsThePlaceUnderTheHotSpot) {
    struct Case {
        int16_t x, y;
        int n;
    } cases[] = {
        {0, 0, 0},     {15, 15, 0},    {8, 8, 0},       {16, 0, 1},   {20, 20, 41},
        {639, 0, 39},  {0, 399, 960},  {624, 384, 999},
        // Past the range (never reached through the driver): still a place.
        {639, 479, 999}, {640, 480, 999},
    };
    for (const Case& c : cases) EXPECT_EQ(app::pointed_tile(c.x, c.y), c.n) << c.x << "," << c.y;
}

TEST_F(BrowserTest, ComposesAllPlacesIntoTheBackdrop) {
    state::tile_count = 3;  // places from tile_count on are drawn all the same
    io.step(300, 200);
    EXPECT_FALSE(browse());
    const Screen expected = backdrop_reference();
    ASSERT_TRUE(has_ink(expected, 30, 413, 109, 464)) << "fonts not loaded";
    EXPECT_TRUE(std::memcmp(state::BackdropBuffer, expected.data(), expected.size()) == 0);
}

TEST_F(BrowserTest, EachPassShowsThePointedTile) {
    struct Case {
        int16_t from_x, from_y, x, y;    // the pass before, and the pass looked at
        int16_t px, py;                  // where the pointer stands
        int n;
        const char* shown;
    } cases[] = {
        {624, 384, 0, 0, 0, 0, 0, "1"},
        {624, 384, 20, 20, 20, 20, 41, "42"},
        {624, 384, 8, 8, 8, 8, 0, "1"},
        {0, 0, 40, 16, 40, 16, 42, "43"},  // the first place past tile_count
        {0, 0, 624, 384, 624, 384, 999, "1000"},
        {0, 0, 639, 479, 624, 384, 999, "1000"},  // the range stops the pointer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Scripted run;
        start(run);
        state::tile_count = 42;
        run.step(c.from_x, c.from_y);
        run.step(c.x, c.y);
        EXPECT_FALSE(browse());
        EXPECT_EQ(run.frames_shown, 2);
        EXPECT_EQ(input::mouse_state.x, c.px);
        EXPECT_EQ(input::mouse_state.y, c.py);
        const Screen expected = pass_reference(c.px, c.py, c.n, c.shown, c.n < 42);
        ASSERT_TRUE(has_ink(expected, 120, 413, 151, 446)) << "fonts not loaded";
        EXPECT_TRUE(run.shown_frame == expected);
    }
}

TEST_F(BrowserTest, OnlyAClickOnAnExistingTileChoosesIt) {
    state::tile_count = 10;
    state::current_tile = 3;
    const int16_t x10 = 10 * 16 + 5, x5 = 5 * 16 + 9;
    io.calls.clear();
    io.step(x10, 4);
    // A click on the first place past tile_count, held for a while.
    io.step(x10, 4, input::LEFT_BUTTON);
    io.step(x10, 4, input::LEFT_BUTTON);
    io.step(x10, 4);
    uint16_t tile_after_first_click = 0;
    uint16_t range_after_first_click = 0;
    io.then([&] {
        tile_after_first_click = state::current_tile;
        range_after_first_click = io.range_x_max;
    });
    io.step(x5, 4);
    io.step(x5, 4, input::LEFT_BUTTON);
    io.step(x5, 4);
    EXPECT_TRUE(browse());
    EXPECT_EQ(tile_after_first_click, 3);
    EXPECT_EQ(range_after_first_click, 624 * 8);
    EXPECT_EQ(state::current_tile, 5);
    EXPECT_EQ(io.frames_shown, 3);

    // The range inside the grid while it ran, the whole screen after.
    const std::vector<std::string> expected = {
        "mouse.horizontal_range 0 4992", "mouse.vertical_range 0 3072",
        "mouse.horizontal_range 0 5112", "mouse.vertical_range 0 3832"};
    EXPECT_EQ(io.calls, expected);
    // The arrow is the cursor again.
    Screen frame(gfx::SCREEN_SIZE, 77);
    input::draw_mouse_cursor(frame.data());
    const int px = input::mouse_state.x, py = input::mouse_state.y;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            const uint8_t v = input::arrow_cursor[j * 16 + i];
            ASSERT_EQ(frame[(py + j) * 640 + px + i], v == input::CURSOR_TRANSPARENT ? 77 : v)
                << i << "," << j;
        }
}

TEST_F(BrowserTest, RightButtonDoesNotLeave) {
    io.step(0, 0);
    io.step(0, 0, input::RIGHT_BUTTON, 3);
    io.step(0, 0);
    EXPECT_FALSE(browse());
    EXPECT_EQ(io.range_x_max, 624 * 8);
}

// Esc leaves with nothing chosen, the grid's range and cursor given back;
// an Esc pressed before the browser opened was for the screen before it.
// In English the screen names both ways out; the original has no such line.
TEST_F(BrowserTest, EscLeavesWithNothingChosen) {
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "original");
        Scripted run;
        start(run);
        platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
        if (english) app::start_language("en");
        state::tile_count = 10;
        state::current_tile = 3;
        run.shortcut_now(platform::SHORTCUT_ESC);  // before it opened
        Screen before_esc;
        run.step(5 * 16 + 2, 4, 0, 2);
        run.then([&] {
            before_esc = run.shown_frame;
            run.press_now(platform::SHORTCUT_ESC);
        });
        run.step(5 * 16 + 2, 4);
        run.step(5 * 16 + 2, 4);
        const bool left = browse();
        gfx::use_originals();
        EXPECT_TRUE(left);
        EXPECT_EQ(run.frames_shown, 2);
        EXPECT_EQ(state::current_tile, 3);
        EXPECT_EQ(run.range_x_max, 639 * 8);
        EXPECT_EQ(run.range_y_max, 479 * 8);
        const char* hint = "Click a tile to choose it, or Esc to choose none.";
        if (english) {
            EXPECT_TRUE(harness::region_shows_text(before_esc.data(), 200, 403, 638, 478, app::BROWSER_HINT_X,
                                                   app::BROWSER_HINT_Y, hint, 255));
        } else {
            EXPECT_TRUE(before_esc == pass_reference(5 * 16 + 2, 4, 5, "6", true));
        }
    }
}

// TILESMITH_WRITE_SCREENSHOTS=<dir> writes the browser over a full bank.
TEST_F(BrowserTest, Screenshot) {
    const char* dir = std::getenv("TILESMITH_WRITE_SCREENSHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "TILESMITH_WRITE_SCREENSHOTS not set";
    state::tile_count = state::TILE_CAPACITY;
    io.step(16 * 13 + 6, 16 * 9 + 4);
    EXPECT_FALSE(browse());
    image::Indexed shot{640, 480, io.shown_frame, image::palette_from_dac(io.dac_table)};
    EXPECT_TRUE(image::write_png(std::string(dir) + "/browser.png", shot));
}

}  // namespace
