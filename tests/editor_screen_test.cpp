// The editor screen as drawn: the first screen against its golden image, and
// the parts that follow the state, checked against the layout rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/screens/editor.h"
#include "colour/palette.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/image.h"

namespace {

using platform::scripted::Scripted;
using Frame = std::vector<uint8_t>;

bool fonts_loaded() {
    return std::any_of(std::begin(gfx::latin_font), std::end(gfx::latin_font),
                       [](uint8_t b) { return b != 0; });
}

// Runs the script and keeps every frame shown.
std::vector<Frame> run_frames(Scripted& io) {
    std::vector<Frame> frames;
    io.on_frame = [&](Scripted& s) { frames.push_back(s.shown_frame); };
    harness::run_program(io);
    return frames;
}

uint8_t at(const Frame& f, int x, int y) { return f[y * 640 + x]; }

// A text drawn at (x, y) in `colour` with nothing else around it: between its
// first and last rows (which may lie on outlines), every pixel of its box and
// of a margin (8 pixels unless told) to the left and right is the text's own pixel in `colour`
// or background. Returns the number of pixels that differ.
int text_mismatches(const Frame& frame, int x, int y, const char* text, uint8_t colour,
                   int margin = 8) {
    Frame expected(gfx::SCREEN_SIZE, 0);
    gfx::draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), text, 1, 0, expected.data());
    const int width = 8 * static_cast<int>(std::strlen(text));
    int wrong = 0;
    for (int yy = y + 1; yy < y + 15; ++yy)
        for (int xx = x - margin; xx < x + width + margin; ++xx)
            wrong += at(frame, xx, yy) != (at(expected, xx, yy) ? colour : 0);
    return wrong;
}

// The screens that the end-to-end tests also compare with the real window,
// one script after another: the first screen, a swatch and a canvas cell
// clicked, the menu opened by hovering. Each golden frame is the last frame
// its script shows.
struct Golden {
    const char* name;
    int stage;  // how much of the script runs
};

void golden_script(Scripted& io, int stage) {
    io.step(320, 240);  // where mouse_init puts the pointer
    if (stage < 1) return;
    io.step(534, 42);  // swatch 27
    io.step(534, 42, input::LEFT_BUTTON, 2);
    io.step(534, 42);
    io.step(150, 90);  // canvas cell (4, 2)
    io.step(150, 90, input::LEFT_BUTTON, 2);
    io.step(150, 90, 0, 2);
    if (stage < 2) return;
    io.step(560, 300, 0, 3);  // the menu box
}

void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class GoldenScreens : public testing::TestWithParam<Golden> {};

TEST_P(GoldenScreens, MatchTheirGoldenImage) {
    const std::string path = std::string(TILESMITH_SOURCE_DIR) + "/tests/golden/" + GetParam().name + ".png";
    Scripted io;
    golden_script(io, GetParam().stage);
    harness::run_program(io);
    ASSERT_TRUE(fonts_loaded()) << "HFONT.FNT / EFONT.FNT were not built";
    ASSERT_GE(io.frames_shown, 1);

    image::Indexed shot{640, 480, io.shown_frame, image::palette_from_dac(io.dac_table)};
    if (std::getenv("TILESMITH_REGENERATE_GOLDEN")) {
        ASSERT_TRUE(image::write_png(path, shot));
        GTEST_SKIP() << "wrote " << path << ": look at it before checking it in";
    }
    image::Indexed golden;
    ASSERT_TRUE(image::read_png(path, golden))
        << path << " missing: run with TILESMITH_REGENERATE_GOLDEN=1 and review it";
    ASSERT_EQ(golden.width, 640);
    ASSERT_EQ(golden.height, 480);
    int differing = 0, first = -1;
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        if (shot.pixels[i] != golden.pixels[i]) {
            if (first < 0) first = static_cast<int>(i);
            ++differing;
        }
    EXPECT_EQ(differing, 0) << "first at (" << first % 640 << ", " << first / 640 << ")";
    // The window shows the frame through the DAC: the golden colours are those.
    EXPECT_EQ(golden.palette, shot.palette);
}

INSTANTIATE_TEST_SUITE_P(Editor, GoldenScreens,
                         testing::Values(Golden{"editor_first_screen", 0}, Golden{"editor_painted", 1},
                                         Golden{"menu_open", 2}),
                         [](const testing::TestParamInfo<Golden>& p) { return std::string(p.param.name); });

// Cells, grid, swatches, colour boxes and preview of a patterned tile.
TEST(EditorScreen, ContentsFollowTheState) {
    Scripted io;
    io.then([] {
        state::tile_count = 3;
        state::current_tile = 2;
        for (int p = 0; p < 256; ++p) state::TileBank[2][p] = static_cast<uint8_t>(p % 131 + 1);
        state::left_colour = 17;
        state::right_colour = 100;
    });
    io.step(470, 470);  // the cursor off everything checked
    io.step(470, 470);
    const std::vector<Frame> frames = run_frames(io);
    ASSERT_EQ(frames.size(), 2u);
    const Frame& f = frames[1];  // the first frame drawn from the new state

    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const uint8_t c = state::TileBank[2][i * 16 + j];
            const int x0 = 40 + 25 * i, y0 = 40 + 25 * j;
            int wrong = 0;
            for (int d = 2; d <= 23; ++d)
                for (int e = 2; e <= 23; ++e) wrong += at(f, x0 + d, y0 + e) != c;
            // the one-pixel background border inside the grid lines
            for (int d = 1; d <= 24; ++d)
                wrong += at(f, x0 + d, y0 + 1) != 0 || at(f, x0 + 1, y0 + d) != 0 ||
                         at(f, x0 + d, y0 + 24) != 0 || at(f, x0 + 24, y0 + d) != 0;
            // the grid line (or canvas outline) at the top and left
            for (int d = 0; d <= 25; ++d) wrong += at(f, x0 + d, y0) != 255 || at(f, x0, y0 + d) != 255;
            EXPECT_EQ(wrong, 0) << "cell " << i << ", " << j;
            EXPECT_EQ(at(f, 489 + i, 202 + j), c) << "preview " << i << ", " << j;
        }
    for (int k = 0; k < 132; ++k) {
        const int x0 = 489 + 12 * (k % 12), y0 = 8 + 12 * (k / 12);
        int wrong = 0;
        for (int d = 0; d <= 8; ++d)
            for (int e = 0; e <= 8; ++e) wrong += at(f, x0 + d, y0 + e) != k;
        EXPECT_EQ(wrong, 0) << "swatch " << k;
    }
    EXPECT_EQ(at(f, 483, 146), 17);
    EXPECT_EQ(at(f, 558, 156), 17);
    EXPECT_EQ(at(f, 562, 146), 100);
    EXPECT_EQ(at(f, 637, 156), 100);
    EXPECT_EQ(at(f, 560, 150), 255);  // the divider between them
}

// The frame around the left colour's swatch is 255, the right one's 233, drawn
// last; indices from 132 on get their frame by the same formula below the grid.
TEST(EditorScreen, SwatchFrames) {
    struct Case {
        uint8_t left, right;
    } cases[] = {{5, 9}, {40, 40}, {200, 131}, {0, 255}};
    for (const Case& c : cases) {
        Scripted io;
        io.then([c] {
            state::left_colour = c.left;
            state::right_colour = c.right;
        });
        io.step(100, 300);
        io.step(100, 300);
        const std::vector<Frame> frames = run_frames(io);
        ASSERT_EQ(frames.size(), 2u);
        auto frame_colour = [&](uint8_t k) {
            const int x1 = 488 + 12 * (k % 12), y1 = 7 + 12 * (k / 12);
            const uint8_t first = at(frames[1], x1, y1);
            for (int d = 0; d <= 10; ++d)
                for (int p : {at(frames[1], x1 + d, y1), at(frames[1], x1 + d, y1 + 10),
                              at(frames[1], x1, y1 + d), at(frames[1], x1 + 10, y1 + d)})
                    if (p != first) return -1;
            return static_cast<int>(first);
        };
        SCOPED_TRACE(testing::Message() << int(c.left) << " / " << int(c.right));
        EXPECT_EQ(frame_colour(c.right), 233);
        if (c.left != c.right) {
            EXPECT_EQ(frame_colour(c.left), 255);
        }
    }
}

TEST(EditorScreen, NumbersAreCentredAndColoured) {
    Scripted io;
    io.then([] {
        state::tile_count = 1000;
        state::current_tile = 41;
        state::left_colour = 7;
        state::right_colour = 140;  // its frame clear of the numbers
    });
    io.step(300, 300);
    io.step(300, 300);
    const std::vector<Frame> frames = run_frames(io);
    ASSERT_EQ(frames.size(), 2u);
    if (!fonts_loaded()) GTEST_SKIP() << "fonts not built";
    EXPECT_EQ(text_mismatches(frames[0], 605, 194, "1", 255), 0);
    EXPECT_EQ(text_mismatches(frames[0], 605, 210, "1", 255), 0);
    EXPECT_EQ(text_mismatches(frames[1], 593, 194, "1000", 255), 0);
    EXPECT_EQ(text_mismatches(frames[1], 601, 210, "42", 255), 0);
    const uint8_t colours[2] = {7, 140};
    for (int row = 0; row < 2; ++row) {
        const state::Rgb& rgb = state::Palette[colours[row]];
        const int values[3] = {rgb.red, rgb.green, rgb.blue};
        for (int k = 0; k < 3; ++k) {
            const std::string digits = std::to_string(values[k]);
            const int x = 507 + 52 * k - 4 * static_cast<int>(digits.size());
            EXPECT_EQ(text_mismatches(frames[1], x, 160 + 16 * row, digits.c_str(),
                                      static_cast<uint8_t>(251 + k)),
                      0)
                << "row " << row << " component " << k;
        }
    }
}

// Each turn draws the credits line in the next colour of the standard
// generator, seeded once at start-up from the clock device.
TEST(EditorScreen, CreditsLineTakesANewColourEveryTurn) {
    for (uint32_t seed : {12345u, 777u}) {
        Scripted io;
        io.seed = seed;
        io.step(300, 300, 0, 6);
        const std::vector<Frame> frames = run_frames(io);
        ASSERT_EQ(frames.size(), 6u);
        if (!fonts_loaded()) GTEST_SKIP() << "fonts not built";
        std::srand(seed);
        for (const Frame& f : frames) {
            const auto colour = static_cast<uint8_t>(std::rand() % 256);
            EXPECT_EQ(text_mismatches(f, 10, 10, "Programming Dovrenka....", colour), 0)
                << "seed " << seed;
        }
    }
}

TEST(EditorScreen, ModeLabelIsCentredOn601) {
    struct Case {
        uint8_t mode;
        const char* label;
        int x;
    } cases[] = {{state::Point, "점"_johab, 593},
                 {state::Line, "선"_johab, 593},
                 {state::Rectangle, "사각"_johab, 585},
                 {state::FilledRectangle, "채운사각"_johab, 569},
                 {state::ColourPick, "색추출"_johab, 577}};
    for (const Case& c : cases) {
        Scripted io;
        io.then([c] { state::draw_mode = c.mode; });
        io.step(100, 300);
        io.step(100, 300);
        const std::vector<Frame> frames = run_frames(io);
        ASSERT_EQ(frames.size(), 2u);
        if (!fonts_loaded()) GTEST_SKIP() << "fonts not built";
        EXPECT_EQ(text_mismatches(frames[1], c.x, 229, c.label, 255, 0), 0) << int(c.mode);
        // nothing else in the right cell of the mode panel
        int stray = 0;
        for (int y = 230; y < 244; ++y)
            for (int x = 564; x < 639; ++x)
                stray += (x < c.x || x >= c.x + 8 * int(std::strlen(c.label))) && at(frames[1], x, y);
        EXPECT_EQ(stray, 0) << int(c.mode);
    }
}

}  // namespace
