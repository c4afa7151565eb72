#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "app/screens/rgb_editor.h"
#include "colour/palette.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/text_region.h"

namespace {

using state::Palette;
using state::Rgb;
using platform::scripted::Scripted;

struct RgbEditorTest : ::testing::Test {
    Scripted io;
    void SetUp() override {
        harness::start_without_running(io);
        io.dac_writes.clear();
    }
};

struct EditCase {
    const char* name;
    int which;
    uint8_t left, right;
    Rgb before;
    const char* keys;
    Rgb after;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase EDIT_CASES[] = {
    {"EmptyFieldKeepsItsComponent", 0, 10, 0, {11, 22, 33}, "100\r\r7\r", {100, 22, 7}},
    {"LargeNumbersWrap", 0, 10, 0, {11, 22, 33}, "256\r300\r999\r", {0, 44, 231}},
    {"ZeroKeepsTheComponent", 0, 10, 0, {11, 22, 33}, "0\r000\r\x1b", {11, 22, 33}},
    {"EscCancelsOneFieldOnly", 0, 10, 0, {11, 22, 33}, "12\x1b" "5\r6\r", {11, 5, 6}},
    {"FourthDigitIgnored", 0, 10, 0, {11, 22, 33}, "1234\r\r\r", {123, 22, 33}},
    {"RightButtonEditsTheRightColour", 1, 0, 9, {11, 22, 33}, "1\r2\r3\r", {1, 2, 3}},
    {"InterfaceEntry", 0, 200, 0, {11, 22, 33}, "\r\r77\r", {11, 22, 77}},
};

class RgbEditCaseTest : public RgbEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(RgbEditCaseTest, StoresTheTypedComponentsAndProgramsTheDac) {
    const EditCase& c = GetParam();
    state::left_colour = c.left;
    state::right_colour = c.right;
    const int e = c.which == 0 ? c.left : c.right;
    Palette[e] = c.before;
    Rgb expected[256];
    std::memcpy(expected, Palette, sizeof expected);
    expected[e] = c.after;
    io.keys(c.keys);

    app::edit_rgb(c.which);

    EXPECT_EQ(std::memcmp(expected, Palette, sizeof expected), 0);
    ASSERT_EQ(io.dac_writes.size(), 1024u);  // set_palette, even when nothing changed
    EXPECT_EQ(io.dac_table[e][0], c.after.red >> 2);
    EXPECT_EQ(io.dac_table[e][1], c.after.green >> 2);
    EXPECT_EQ(io.dac_table[e][2], c.after.blue >> 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, RgbEditCaseTest, ::testing::ValuesIn(EDIT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RgbEditorTest, EntryZeroIsRefusedWithoutDrawing) {
    state::left_colour = 0;
    state::right_colour = 0;
    gfx::clear_frame(77, state::FrameBuffer);
    const std::vector<uint8_t> frame(state::FrameBuffer, state::FrameBuffer + 640 * 480);
    const Rgb entry0 = Palette[0];
    const int shown = io.frames_shown;
    io.keys("100\r100\r100\r");
    for (int which : {0, 1}) app::edit_rgb(which);
    EXPECT_EQ(std::memcmp(frame.data(), state::FrameBuffer, frame.size()), 0);
    EXPECT_EQ(io.frames_shown, shown);
    EXPECT_TRUE(io.dac_writes.empty());
    EXPECT_EQ(std::memcmp(&entry0, &Palette[0], sizeof entry0), 0);
}

TEST_F(RgbEditorTest, BoxShowsTheCurrentValuesCentredAndTheTitlesInTheEntrysColour) {
    const harness::PatternFonts fonts;
    state::left_colour = 42;
    Palette[42] = {255, 128, 0};
    gfx::clear_frame(77, state::FrameBuffer);
    bool captured = false;
    std::vector<uint8_t> box;
    io.keys("\r\r\r");
    // The box as presented before any field drew into it.
    io.on_frame = [&](Scripted&) {
        if (!captured) {
            captured = true;
            box.assign(state::FrameBuffer, state::FrameBuffer + 640 * 480);
        }
    };
    app::edit_rgb(0);
    ASSERT_FALSE(box.empty());
    const uint8_t* f = box.data();

    // Current values in the cells between the dividers at x = 80 and 160.
    EXPECT_TRUE(harness::region_shows_text(f, 81, 21, 159, 46, 108, 26, "255", 251));
    EXPECT_TRUE(harness::region_shows_text(f, 81, 48, 159, 72, 108, 53, "128", 251));
    EXPECT_TRUE(harness::region_shows_text(f, 81, 74, 159, 98, 116, 79, "0", 251));
    EXPECT_TRUE(harness::region_shows_text(f, 2, 2, 159, 19, 48, 3, "이전 RGB"_johab, 42));
    EXPECT_TRUE(harness::region_shows_text(f, 161, 2, 318, 19, 208, 3, "바꿀 RGB"_johab, 42));
    EXPECT_TRUE(harness::region_shows_text(f, 2, 21, 79, 46, 36, 26, "R", 251));
    EXPECT_TRUE(harness::region_shows_text(f, 2, 48, 79, 72, 36, 53, "G", 252));
    EXPECT_TRUE(harness::region_shows_text(f, 161, 74, 239, 98, 196, 79, "B", 253));
    EXPECT_TRUE(harness::region_shows_text(f, 241, 21, 318, 46, 0, 0, "", 0));  // the field has not drawn yet
    for (const auto& [x, y] : {std::pair{0, 0}, {320, 100}, {1, 1}, {319, 99}, {160, 10}, {200, 20},
                               {80, 90}, {240, 30}, {10, 47}, {300, 73}})
        EXPECT_EQ(f[y * 640 + x], 255) << x << "," << y;
    EXPECT_EQ(f[101 * 640 + 10], 77);  // nothing below or right of the box
    EXPECT_EQ(f[10 * 640 + 321], 77);
    // The three fields, each left with its caret under its first cell.
    for (int x = 245; x <= 252; ++x) {
        EXPECT_EQ(state::FrameBuffer[41 * 640 + x], 251);
        EXPECT_EQ(state::FrameBuffer[68 * 640 + x], 252);
        EXPECT_EQ(state::FrameBuffer[94 * 640 + x], 253);
    }
}

}  // namespace
