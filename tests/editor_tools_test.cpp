// The painting tools, the colour choice and the tool selector, running the
// whole program on the scripted binding.
//
// Timing of the script: a turn polls the pointer once, when it draws the
// cursor, so step k holds during turn k; a drag polls once per pass, so each
// step of a held button is one more pass of the drag.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;
using Cells = std::set<std::pair<int, int>>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

// The middle of canvas cell i (column or row).
int16_t mid(int i) { return static_cast<int16_t>(40 + 25 * i + 12); }

// The cells of tile 0 that are not colour 0.
Cells painted() {
    Cells c;
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            if (state::TileBank[0][i * 16 + j]) c.insert({i, j});
    return c;
}

Cells box(int i1, int j1, int i2, int j2, bool outline_only) {
    Cells c;
    for (int i = i1; i <= i2; ++i)
        for (int j = j1; j <= j2; ++j)
            if (!outline_only || i == i1 || i == i2 || j == j1 || j == j2) c.insert({i, j});
    return c;
}

void start_with(Scripted& io, uint8_t mode, uint8_t left, uint8_t right) {
    io.then([=] {
        state::draw_mode = mode;
        state::left_colour = left;
        state::right_colour = right;
    });
}

struct ToolCase {
    const char* name;
    uint8_t mode;
    uint8_t button;
    int16_t x1, y1, x2, y2;  // press, then release, in screen pixels
    Cells expected;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class Tools : public testing::TestWithParam<ToolCase> {};

// Press at the first position, move (button held) to the second, release.
TEST_P(Tools, PaintTheirCells) {
    const ToolCase& c = GetParam();
    Scripted io;
    start_with(io, c.mode, 9, 77);
    io.step(c.x1, c.y1, c.button);
    io.step(c.x2, c.y2, c.button);
    io.step(c.x2, c.y2, 0);
    harness::run_program(io);
    EXPECT_EQ(painted(), c.expected);
    const uint8_t colour = c.button == L ? 9 : 77;
    for (auto [i, j] : c.expected) EXPECT_EQ(state::TileBank[0][i * 16 + j], colour) << i << "," << j;
    for (int p = 0; p < 256; ++p) ASSERT_EQ(state::TileBank[1][p], 0);  // only the current tile
}

INSTANTIATE_TEST_SUITE_P(
    Editor, Tools,
    testing::Values(
        // Point paints the cell under the pointer at every turn, and the
        // cells crossed since the last turn's cell.
        ToolCase{"PointStrokeHasNoGaps", state::Point, L, mid(1), mid(1), mid(4), mid(1), box(1, 1, 4, 1, false)},
        ToolCase{"PointRight", state::Point, R, mid(0), mid(15), mid(0), mid(15), {{0, 15}}},
        ToolCase{"PointCanvasEdges", state::Point, L, 40, 40, 439, 439,
                 {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10},
                  {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}}},
        ToolCase{"PointOnOutlineIsOff", state::Point, L, 440, 100, 100, 440, {}},
        ToolCase{"PointLeftOfCanvas", state::Point, L, 39, 100, 100, 39, {}},
        ToolCase{"LineColumn", state::Line, L, mid(2), mid(7), mid(2), mid(3), box(2, 3, 2, 7, false)},
        ToolCase{"LineRow", state::Line, R, mid(6), mid(4), mid(1), mid(4), box(1, 4, 6, 4, false)},
        ToolCase{"LineOneCell", state::Line, L, mid(3), mid(3), int16_t{137}, int16_t{117}, {{3, 3}}},
        ToolCase{"LineDiagonalSetsNothing", state::Line, L, mid(2), mid(2), mid(5), mid(6), {}},
        ToolCase{"Rectangle", state::Rectangle, L, mid(4), mid(5), mid(1), mid(2), box(1, 2, 4, 5, true)},
        ToolCase{"RectangleRun", state::Rectangle, R, mid(2), mid(6), mid(2), mid(2), box(2, 2, 2, 6, false)},
        ToolCase{"Filled", state::FilledRectangle, R, mid(5), mid(5), mid(3), mid(2), box(3, 2, 5, 5, false)},
        // Released off the canvas: the corner is the nearest edge cell.
        ToolCase{"FilledOffBottomLeft", state::FilledRectangle, L, mid(1), mid(1), 5, 470, box(0, 1, 1, 15, false)},
        ToolCase{"FilledNearLeftEdge", state::FilledRectangle, L, mid(2), mid(2), 20, 20, box(0, 0, 2, 2, false)},
        ToolCase{"RectangleOffTopRight", state::Rectangle, L, mid(14), mid(1), 639, 0, box(14, 0, 15, 1, false)},
        ToolCase{"LineOffRight", state::Line, L, mid(3), mid(9), 470, mid(9), box(3, 9, 15, 9, false)},
        // ColourPick paints nothing.
        ToolCase{"ColourPick", state::ColourPick, L, mid(3), mid(3), mid(3), mid(3), {}}),
    [](const testing::TestParamInfo<ToolCase>& p) { return std::string(p.param.name); });

// A click's change reaches the screen in the frame of the next turn.
TEST(EditorTools, PaintShowsInTheNextTurn) {
    Scripted io;
    start_with(io, state::Point, 27, 131);
    io.step(150, 90, L);  // cell (4, 2)
    io.step(300, 300);
    std::vector<std::pair<uint8_t, uint8_t>> shown;  // (canvas cell, preview pixel) per frame
    io.on_frame = [&](Scripted& s) {
        shown.emplace_back(s.shown_frame[110 * 640 + 145], s.shown_frame[204 * 640 + 493]);
    };
    harness::run_program(io);
    EXPECT_EQ(state::TileBank[0][4 * 16 + 2], 27);
    const std::vector<std::pair<uint8_t, uint8_t>> expected = {{0, 0}, {27, 27}};
    EXPECT_EQ(shown, expected);
}

TEST(EditorTools, ColourPickTakesAnyIndex) {
    for (uint8_t index : {uint8_t{0}, uint8_t{131}, uint8_t{132}, uint8_t{200}, uint8_t{255}}) {
        Scripted io;
        io.then([index] {
            state::TileBank[0][7 * 16 + 8] = index;
            state::draw_mode = state::ColourPick;
            state::left_colour = 50;
            state::right_colour = 60;
        });
        io.step(mid(0), mid(0));
        io.step(mid(7), mid(8), R);
        io.step(mid(7), mid(8), 0);
        std::vector<uint8_t> last;
        io.on_frame = [&](Scripted& s) { last = s.shown_frame; };
        harness::run_program(io);
        EXPECT_EQ(state::right_colour, index);
        EXPECT_EQ(state::left_colour, 50);
        // its frame, in 233, by the swatch formula (below the grid from 132 on)
        const int x1 = 488 + 12 * (index % 12), y1 = 7 + 12 * (index / 12);
        EXPECT_EQ(last[y1 * 640 + x1], 233) << int(index);
        EXPECT_EQ(last[(y1 + 10) * 640 + x1 + 10], 233) << int(index);
    }
}

TEST(EditorTools, SwatchPickIncludesTheGaps) {
    struct Case {
        int16_t x, y;
        int colour;  // -1: nothing picked
    } cases[] = {{489, 8, 0},    {497, 16, 0},    {500, 19, 0},  {501, 20, 13},
                 {534, 42, 27},  {620, 100, 94},  {631, 136, 131}, {632, 136, -1},
                 {631, 137, -1}, {488, 50, -1},   {550, 7, -1}};
    for (const Case& c : cases)
        for (uint8_t button : {L, R}) {
            Scripted io;
            start_with(io, state::Point, 140, 141);
            io.step(c.x, c.y, button);
            harness::run_program(io);
            const int expect_left = button == L && c.colour >= 0 ? c.colour : 140;
            const int expect_right = button == R && c.colour >= 0 ? c.colour : 141;
            EXPECT_EQ(state::left_colour, expect_left) << c.x << "," << c.y;
            EXPECT_EQ(state::right_colour, expect_right) << c.x << "," << c.y;
        }
}

TEST(EditorTools, BothButtonsDownOnlyTheLeftActs) {
    Scripted io;
    start_with(io, state::Point, 140, 141);
    io.step(501, 20, L | R);  // swatch 13
    io.step(mid(6), mid(6), L | R);
    harness::run_program(io);
    EXPECT_EQ(state::left_colour, 13);
    EXPECT_EQ(state::right_colour, 141);
    EXPECT_EQ(painted(), (Cells{{6, 6}}));
    EXPECT_EQ(state::TileBank[0][6 * 16 + 6], 13);
}

// One press steps the tool by exactly one, however long it is held: the turn
// waits for the release without drawing anything.
TEST(EditorTools, ModeButtonStepsOncePerPress) {
    struct Case {
        uint8_t button, from, to;
        int16_t x, y;
    } cases[] = {
        {L, state::Point, state::Line, 520, 236},
        {L, state::ColourPick, state::Point, 481, 228},
        {L, state::Rectangle, state::FilledRectangle, 563, 244},
        {R, state::Point, state::ColourPick, 520, 236},
        {R, state::Line, state::Point, 481, 244},
        {L, state::Line, state::Line, 564, 236},  // right cell of the mode panel
        {L, state::Line, state::Line, 520, 245},  // between the mode panel and the menu box
        {R, state::Line, state::Line, 480, 236},
    };
    for (const Case& c : cases) {
        Scripted io;
        start_with(io, c.from, 0, 131);
        io.step(c.x, c.y, c.button, 50);
        io.step(100, 100, 0, 2);
        int frames_while_held = 0;
        io.on_frame = [&](Scripted& s) { frames_while_held += s.buttons_held != 0; };
        harness::run_program(io);
        EXPECT_EQ(state::draw_mode, c.to) << c.x << "," << c.y << " button " << int(c.button);
        if (c.from != c.to) {
            EXPECT_EQ(frames_while_held, 0);
        }
    }
}

// After a drag the rest of the turn sees the release position: a release on
// the mode button steps the tool in the same turn, unless a Line drag with no
// straight run has ended the turn (no mode step, no present, no retrace).
TEST(EditorTools, DragReleaseSeenByTheRestOfTheTurn) {
    struct Case {
        uint8_t mode;
        int16_t x1, y1;
        bool turn_goes_on;
        uint8_t mode_after;
        Cells expected;
    } cases[] = {
        {state::Line, mid(2), mid(2), false, state::Line, {}},
        {state::Line, mid(2), mid(7), true, state::Rectangle, box(2, 7, 15, 7, false)},
        {state::Rectangle, mid(2), mid(2), true, state::FilledRectangle, box(2, 2, 15, 7, true)},
        {state::FilledRectangle, mid(2), mid(2), true, state::ColourPick, box(2, 2, 15, 7, false)},
    };
    for (const Case& c : cases) {
        Scripted io;
        start_with(io, c.mode, 9, 77);
        io.step(c.x1, c.y1, L);
        io.step(500, 236, L);  // over the mode button: cell (15, 7) when clamped
        io.step(500, 236, 0);
        io.step(100, 100);
        std::vector<uint64_t> clock;
        std::vector<bool> trail;  // the cursor of the press still on the frame
        io.on_frame = [&](Scripted& s) {
            clock.push_back(s.now_us);
            trail.push_back(s.shown_frame[c.y1 * 640 + c.x1 + 1] == 254 &&
                            s.shown_frame[c.y1 * 640 + c.x1 + 13] == 254);
        };
        harness::run_program(io);
        SCOPED_TRACE(int(c.mode));
        EXPECT_EQ(state::draw_mode, c.mode_after);
        EXPECT_EQ(painted(), c.expected);
        // Two drag passes, then either the turn's own present of the frame
        // with the trail, or (the turn ended) the next turn's fresh screen.
        ASSERT_EQ(clock.size(), 4u);
        EXPECT_EQ(trail, (std::vector<bool>{true, true, c.turn_goes_on, false}));
        // No retrace wait in the drag, nor between the ended turn and the
        // next turn's frame.
        EXPECT_EQ(clock[0], clock[1]);
        EXPECT_EQ(clock[1], clock[2]);
        EXPECT_LT(clock[2], clock[3]);
    }
}

// The drag draws the cursor over the frame as it stands at every pass, so it
// leaves a trail; a release on the menu box opens the menu in the same turn.
TEST(EditorTools, DragLeavesATrailAndOpensTheMenuOnRelease) {
    Scripted io;
    start_with(io, state::FilledRectangle, 9, 77);
    const std::pair<int16_t, int16_t> path[] = {{mid(1), mid(1)}, {200, 200}, {560, 300}};
    for (auto [x, y] : path) io.step(x, y, L);
    io.step(560, 300, 0);
    io.step(100, 100, 0, 2);
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint64_t> clock;
    io.on_frame = [&](Scripted& s) {
        frames.push_back(s.shown_frame);
        clock.push_back(s.now_us);
    };
    harness::run_program(io);
    ASSERT_GE(frames.size(), 4u);
    auto cursor_at = [](const std::vector<uint8_t>& f, int x, int y) {
        for (int i = 1; i <= 13; ++i)  // the arrow's top edge
            if (f[y * 640 + x + i] != 254) return false;
        return true;
    };
    for (int pass = 0; pass < 3; ++pass)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(cursor_at(frames[pass], path[k].first, path[k].second), k <= pass)
                << "pass " << pass << " cursor " << k;
    // the fourth frame is the menu's, in the same turn
    EXPECT_EQ(frames[3][240 * 640 + 459], 255);
    EXPECT_EQ(frames[3][264 * 640 + 500], 255);
    EXPECT_EQ(clock[3], clock[0]);
    EXPECT_EQ(painted(), box(1, 1, 15, 10, false));
}

}  // namespace
