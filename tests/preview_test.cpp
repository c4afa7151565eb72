// The seamless preview (key T) and the gapless strokes of the point tool, on
// the scripted binding: what the screen shows, what a click and a stroke
// paint, the strokes as steps, the keys that work there and those that do
// not, and what an idle pass presents.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "app/screens/preview.h"
#include "platform/devices/devices.h"
#include "state/history.h"
#include "state/state.h"
#include "state/work_status.h"
#include "support/key_script.h"

namespace {

using namespace platform;
using namespace key_script;

// The middle of preview pixel (px, py), 0 to 47 each way. The preview reads
// the buttons with the pointer, as the editor screen does: the buttons of a
// step act at its position.
At preview(int px, int py) {
    return {static_cast<int16_t>(128 + 8 * px + 3), static_cast<int16_t>(48 + 8 * py + 3)};
}
constexpr At OUTSIDE{600, 20};  // off the copies, the cursor clear of them

// The copies fill (128, 48) to (511, 431) exactly: each screen pixel there
// is its tile pixel, the outline around them is white.
void expect_copies_of(const Scripted& io, const Bytes& tile) {
    for (int y = 48; y <= 431; ++y)
        for (int x = 128; x <= 511; ++x) {
            const int tx = (x - 128) / 8 % 16, ty = (y - 48) / 8 % 16;
            ASSERT_EQ(io.shown_frame[y * 640 + x], tile[tx * 16 + ty]) << "at " << x << ", " << y;
        }
    for (int x = 127; x <= 512; ++x) {
        ASSERT_EQ(io.shown_frame[47 * 640 + x], 255) << x;
        ASSERT_EQ(io.shown_frame[432 * 640 + x], 255) << x;
    }
    for (int y = 47; y <= 432; ++y) {
        ASSERT_EQ(io.shown_frame[y * 640 + 127], 255) << y;
        ASSERT_EQ(io.shown_frame[y * 640 + 512], 255) << y;
    }
}

Bytes tile_now() { return Bank::now().tile(); }

TEST(SeamlessPreview, ShowsTheTileThreeByThreeAndEscOrTReturns) {
    for (int leave : {SHORTCUT_T, SHORTCUT_ESC}) {
        Script s;
        Bank start;
        s.then([] { set_up(3, 1); });
        s.rest();
        s.check([&] { start = Bank::now(); });
        s.press(SHORTCUT_T, OUTSIDE);
        s.check([&] { expect_copies_of(s.io, start.tile()); }, OUTSIDE);
        s.press(leave, REST);
        s.check([&] {
            expect_screen_shows(s.io, start);
            EXPECT_TRUE(Bank::now() == start);
        });
        s.run();
    }
}

// A click on any copy paints the one tile pixel under it, left button in the
// left colour, right in the right; every copy shows it in the next frame.
TEST(SeamlessPreview, AClickOnAnyCopyPaintsTheTileAndEveryCopyShowsIt) {
    struct Case {
        int px, py;
        uint8_t button;
        int tx, ty;
    } cases[] = {{5, 9, L, 5, 9}, {37, 25, L, 5, 9}, {47, 47, R, 15, 15}, {16, 0, R, 0, 0}, {0, 32, L, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
        Script s;
        Bytes want;
        s.then([] { set_up(1, 0); });
        s.rest();
        s.check([&] {
            want = tile_now();
            want[c.tx * 16 + c.ty] = c.button == L ? LEFT : RIGHT;
        });
        s.press(SHORTCUT_T, OUTSIDE);
        s.at(preview(c.px, c.py), c.button, 2);
        s.rest(OUTSIDE, 3);
        s.check([&] {
            EXPECT_EQ(tile_now(), want);
            expect_copies_of(s.io, want);
            EXPECT_EQ(state::undo_steps_held(), 1u);
            EXPECT_EQ(s.io.titles.back()[0], '*') << "the title follows the change in the preview";
        }, OUTSIDE);
        s.run();
    }
}

// A stroke that jumps in three passes, across copies: every pixel on its
// way, wrapped into the tile; one step, undone and redone in the preview.
TEST(SeamlessPreview, AStrokeAcrossCopiesHasNoGapsAndIsOneStep) {
    Script s;
    Bytes before, want;
    s.then([] { set_up(1, 0); });
    s.rest();
    s.check([&] {
        before = want = tile_now();
        // (1, 1) to (40, 1): all of row 1; (40, 1) to (40, 40): all of column 8.
        for (int k = 0; k < 16; ++k) want[k * 16 + 1] = want[8 * 16 + k] = LEFT;
    });
    s.press(SHORTCUT_T, OUTSIDE);
    s.at(preview(1, 1), L, 2);
    s.at(preview(40, 1), L, 2);
    s.at(preview(40, 40), L, 2);
    s.rest(OUTSIDE, 3);
    s.check([&] {
        EXPECT_EQ(tile_now(), want);
        EXPECT_EQ(state::undo_steps_held(), 1u);
    }, OUTSIDE);
    s.press(SHORTCUT_UNDO, OUTSIDE);
    s.check([&] {
        EXPECT_EQ(tile_now(), before);
        expect_copies_of(s.io, before);
    }, OUTSIDE);
    s.press(SHORTCUT_REDO, OUTSIDE);
    s.check([&] { expect_copies_of(s.io, want); }, OUTSIDE);
    // A stroke that leaves the copies and comes back goes on from where it
    // came back, and stays one step.
    s.at(preview(2, 20), R, 2);
    s.at(OUTSIDE, R, 2);
    s.at(preview(2, 30), R, 2);
    s.at(preview(2, 31), R, 2);
    s.rest(OUTSIDE, 3);
    s.check([&] {
        Bytes w = want;
        w[2 * 16 + 4] = w[2 * 16 + 14] = w[2 * 16 + 15] = RIGHT;  // (2, 20), (2, 30), (2, 31)
        EXPECT_EQ(tile_now(), w);
        EXPECT_EQ(state::undo_steps_held(), 2u);
    }, OUTSIDE);
    s.press(SHORTCUT_ESC);
    s.run();
}

// Two clicks, the second pressed as the pointer arrives far away: each
// paints its own pixel, with no line between them. The first is released,
// and seen released, at the copies' top edge; the second's press comes in
// the same step as the move, as a quick hand gives them.
TEST(SeamlessPreview, ANewPressStartsANewStroke) {
    Script s;
    Bytes want;
    s.then([] { set_up(1, 0); });
    s.rest();
    s.press(SHORTCUT_T, OUTSIDE);
    s.check([&] {
        want = tile_now();
        want[15 * 16 + 0] = LEFT;   // (255, 48): preview pixel (15, 0)
        want[0 * 16 + 15] = LEFT;   // (130, 300): preview pixel (0, 31), tile pixel (0, 15)
    }, OUTSIDE);
    s.at({255, 48}, 0, 2);
    s.at({255, 48}, L);
    s.at({255, 48}, 0, 2);
    s.at({130, 300}, L, 2);
    s.at({130, 300}, 0, 3);
    s.check([&] {
        const Bytes now = tile_now();
        int differ = 0;
        for (size_t i = 0; i < now.size(); ++i) differ += now[i] != want[i];
        EXPECT_EQ(differ, 0) << "tile pixels painted wrong";
        EXPECT_EQ(state::undo_steps_held(), 2u);
    }, OUTSIDE);
    s.press(SHORTCUT_ESC);
    s.run();
}

// The editor screen's other keys do nothing in the preview, then or later.
TEST(SeamlessPreview, TheEditorsOtherKeysDoNothingThere) {
    Script s;
    Bank start;
    s.then([] { set_up(2, 0); });
    s.rest(cell(1, 1));
    s.check([&] { start = Bank::now(); }, cell(1, 1));
    s.press(SHORTCUT_T, cell(1, 1));
    s.then([&] {
        for (int k : {SHORTCUT_H, SHORTCUT_LEFT, SHORTCUT_F, SHORTCUT_X, SHORTCUT_PAGE_DOWN, SHORTCUT_DELETE,
                      SHORTCUT_CTRL_N, SHORTCUT_B})
            s.io.press_now(k);
    });
    s.rest(cell(1, 1), 3);
    s.check([&] { expect_copies_of(s.io, start.tile()); }, cell(1, 1));
    s.press(SHORTCUT_T, cell(1, 1));
    s.rest(cell(1, 1), 3);
    s.check([&] {
        EXPECT_TRUE(Bank::now() == start);
        EXPECT_EQ(state::undo_steps_held(), 0u);
        expect_screen_shows(s.io, start);
    }, cell(1, 1));
    s.run();
}

// Standing still, a pass of the preview presents nothing new: no row is
// named to the display, as a still editor names only its credits line.
TEST(SeamlessPreview, AnIdlePassPresentsNothing) {
    Script s;
    std::vector<size_t> named;  // rows named per frame, from the 4th in the preview
    bool in_preview = false;
    s.then([] { set_up(1, 0); });
    s.rest();
    s.press(SHORTCUT_T, OUTSIDE);
    s.then([&] { in_preview = true; });
    s.rest(OUTSIDE, 12);
    s.io.on_frame = [&](Scripted& io) {
        if (!in_preview) return;
        size_t rows = 0;
        for (auto [first, count] : io.rows_shown) rows += count;
        named.push_back(rows);
    };
    s.run();
    ASSERT_GE(named.size(), 8u);
    for (size_t k = 3; k < named.size(); ++k) EXPECT_EQ(named[k], 0u) << "frame " << k;
}

// The point tool on the editor screen: a stroke that jumps from cell (1, 1)
// to (14, 1) to (14, 14) in three turns paints every cell between, as one
// step; a new press starts afresh, with no line from the last stroke.
TEST(GaplessStroke, AJumpingStrokePaintsEveryCellBetweenAsOneStep) {
    Script s;
    std::set<std::pair<int, int>> want;
    for (int k = 1; k <= 14; ++k) want.insert({k, 1}), want.insert({14, k});
    auto painted = [] {
        std::set<std::pair<int, int>> p;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                if (state::TileBank[0][i * 16 + j] == LEFT) p.insert({i, j});
        return p;
    };
    s.then([] {
        state::left_colour = LEFT;
        state::draw_mode = state::Point;
    });
    s.rest();
    s.at(cell(1, 1), L);
    s.at(cell(14, 1), L);
    s.at(cell(14, 14), L);
    s.rest();
    s.check([&] {
        EXPECT_EQ(painted(), want);
        EXPECT_EQ(state::undo_steps_held(), 1u);
    });
    s.at(cell(3, 10), L);  // a new press: its own cell alone
    s.rest();
    s.check([&] {
        want.insert({3, 10});
        EXPECT_EQ(painted(), want);
    });
    // A stroke that leaves the canvas and comes back: no line across the gap.
    s.at(cell(5, 5), L);
    s.at(REST, L);
    s.at(cell(9, 5), L);
    s.rest();
    s.check([&] {
        want.insert({5, 5});
        want.insert({9, 5});
        EXPECT_EQ(painted(), want);
    });
    s.press(SHORTCUT_UNDO);
    s.press(SHORTCUT_UNDO);
    s.check([&] {
        EXPECT_EQ(painted().size(), 27u);
        EXPECT_EQ(state::undo_steps_held(), 1u);
    });
    s.run();
}

}  // namespace
