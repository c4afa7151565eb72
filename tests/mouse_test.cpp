/*
 * Drives the input code against a scripted mouse driver and checks the driver calls, the pointer
 * state and the pixels of a drawn cursor. The fixture installs the scripted devices and allocates
 * the cursor store before each test, and shuts the mouse down after it. A test then queues steps
 * or sets the driver's fields directly, and a poll or a cursor draw brings the position into
 * mouse_state. Button reads and waits leave that position alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/mouse.h"
#include "platform/scripted/scripted.h"

namespace {

using platform::scripted::Scripted;

struct MouseTest : ::testing::Test {
    Scripted io;
    // The background 77 must differ from each value a cursor draws, since the tests tell drawn
    // pixels by comparing with it.
    std::vector<uint8_t> frame = std::vector<uint8_t>(640 * 480, 77);
    void SetUp() override {
        platform::install(io.devices());
        input::mouse_allocate_cursor_store();
    }
    void TearDown() override { input::mouse_shutdown(); }
    int count(uint8_t v) const { return static_cast<int>(std::count(frame.begin(), frame.end(), v)); }
};

TEST_F(MouseTest, InitSetsUpTheDriverInItsUnits) {
    EXPECT_EQ(input::mouse_init(), 1);
    // The driver counts 8 units to a pixel: 640 * 8 = 5120, 480 * 8 = 3840, and the start position
    // is the middle, 2560 and 1920.
    const std::vector<std::string> expected = {
        "mouse.reset", "mouse.horizontal_range 0 5120", "mouse.vertical_range 0 3840",
        "mouse.set_position 2560 1920", "mouse.ratio 1 1"};
    EXPECT_EQ(io.calls, expected);
    EXPECT_EQ(input::mouse_state.x, 0);  // not read until the first cursor draw
    EXPECT_EQ(input::mouse_state.y, 0);
    io.step(320, 240);
    input::mouse_poll();
    EXPECT_EQ(input::mouse_state.x, 320);
    EXPECT_EQ(input::mouse_state.y, 240);
}

TEST_F(MouseTest, NoDriverStillSendsTheSetUp) {
    io.reset_result = 0;
    EXPECT_EQ(input::mouse_init(), 0);
    EXPECT_EQ(io.calls.size(), 5u);
}

TEST_F(MouseTest, PositionIsRoundedDownFromDriverUnits) {
    input::mouse_init();
    io.step(0, 0);
    input::mouse_poll();  // starts the step
    // 807 / 8 leaves 100 and 401 / 8 leaves 50; rounding to nearest would give 101 for x.
    io.driver_x = 8 * 100 + 7;
    io.driver_y = 8 * 50 + 1;
    input::mouse_poll();
    EXPECT_EQ(input::mouse_state.x, 100);
    EXPECT_EQ(input::mouse_state.y, 50);
}

TEST_F(MouseTest, RangeBoundsAreInclusiveAndInDriverUnits) {
    input::mouse_init();
    // Drops the calls made by mouse_init, so that the list holds just the two range calls.
    io.calls.clear();
    input::mouse_set_range(460, 313, 624, 355);
    const std::vector<std::string> expected = {"mouse.horizontal_range 3680 4992",
                                               "mouse.vertical_range 2504 2840"};
    EXPECT_EQ(io.calls, expected);
    // Beyond both upper bounds, so the pointer must stop on the bounds themselves.
    io.place(639, 479);
    input::draw_mouse_cursor(frame.data());
    EXPECT_EQ(input::mouse_state.x, 624);
    EXPECT_EQ(input::mouse_state.y, 355);
}

TEST_F(MouseTest, ButtonsAreMaskedAndDoNotMoveThePointer) {
    input::mouse_init();
    io.step(10, 10, input::RIGHT_BUTTON);
    input::draw_mouse_cursor(frame.data());
    io.driver_x = 8 * 200;  // the mouse moves during a wait
    EXPECT_EQ(input::mouse_buttons(1), 0);
    EXPECT_EQ(input::mouse_buttons(2), 2);
    io.buttons_held = 3;
    EXPECT_EQ(input::mouse_buttons(1), 1);
    EXPECT_EQ(input::mouse_state.x, 10);
}

TEST_F(MouseTest, CursorClipsAtTheRightAndBottomEdges) {
    input::mouse_init();
    struct Case {
        int16_t x, y;
        int columns, rows;
    } cases[] = {{630, 100, 10, 16}, {100, 470, 16, 10}, {640, 100, 0, 0}, {100, 480, 0, 0}};
    for (const auto& c : cases) {
        // Pixels of the previous case would otherwise be counted in this one.
        std::fill(frame.begin(), frame.end(), 77);
        input::mouse_set_cursor(input::pick_cursor);  // outline only: columns and rows are visible
        io.place(c.x, c.y);
        input::draw_mouse_cursor(frame.data());
        int max_col = -1, max_row = -1;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (frame[y * 640 + x] != 77) {
                    // Offsets run from the pointer: at x = 630 the last visible column is 639 -
                    // 630 = 9, so 10 columns. With nothing drawn, -1 + 1 gives 0.
                    max_col = std::max(max_col, x - c.x);
                    max_row = std::max(max_row, y - c.y);
                }
        EXPECT_EQ(max_col + 1, c.columns) << c.x << "," << c.y;
        if (c.columns && c.rows) {
            EXPECT_EQ(max_row + 1, c.rows) << c.x << "," << c.y;
        }
    }
}

TEST_F(MouseTest, ArrowWritesItsFillButNotTransparentPixels) {
    input::mouse_init();
    io.step(100, 100);
    input::draw_mouse_cursor(frame.data());
    EXPECT_EQ(frame[100 * 640 + 100], 77);  // (0, 0) is transparent
    EXPECT_EQ(frame[100 * 640 + 101], 254);
    EXPECT_EQ(frame[101 * 640 + 101], 0);  // the fill is drawn
    int drawn = 0;
    for (uint8_t v : input::arrow_cursor) drawn += v != input::CURSOR_TRANSPARENT;
    // Holds because the whole cursor fits in the frame at (100, 100) and the background is neither
    // 254 nor 0.
    EXPECT_EQ(count(254) + count(0), drawn);
}

TEST_F(MouseTest, WaitsReadOnlyTheButtons) {
    input::mouse_init();
    io.step(50, 60, 1);
    io.step(90, 90, 1);
    io.step(90, 90, 0);
    input::draw_mouse_cursor(frame.data());
    input::wait_button_release(1);
    // Still the position of the draw, though the steps used by the wait were at 90.
    EXPECT_EQ(input::mouse_state.x, 50);
    EXPECT_EQ(input::mouse_buttons(1), 0);
    io.step(0, 0, 0);
    io.step(0, 0, 2);
    // Mask 3 accepts either button, so the right one alone ends the wait.
    input::wait_button_press(3);
    EXPECT_EQ(input::mouse_buttons(2), 2);
}

}  // namespace
