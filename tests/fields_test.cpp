#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "app/screens/dialogs.h"
#include "gfx/text.h"
#include "input/fields.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;

constexpr uint8_t BACKGROUND = 77, FIELD = 255, ERASE = 0;
constexpr int16_t X = 100, Y = 50;

// Every Latin glyph is drawn as a solid block over rows 0 to 14 of its cell,
// so that what the field drew can be read back from the frame; row 15 holds
// only the caret.
struct FieldTest : ::testing::Test {
    Scripted io;
    uint8_t saved_font[gfx::LATIN_FONT_SIZE];
    std::vector<std::vector<uint8_t>> frames;  // as presented, one per key read

    void SetUp() override {
        harness::start_without_running(io);
        std::memcpy(saved_font, gfx::latin_font, sizeof saved_font);
        for (int c = 0; c < 256; ++c)
            for (int row = 0; row < 16; ++row) gfx::latin_font[c * 16 + row] = row < 15 ? 0xFF : 0;
        gfx::clear_frame(BACKGROUND, state::FrameBuffer);
        io.on_frame = [this](Scripted& s) { frames.push_back(s.shown_frame); };
    }
    void TearDown() override { std::memcpy(gfx::latin_font, saved_font, sizeof saved_font); }
};

// Cells as the frame shows them: 'X' drawn in the field colour, '.' erased,
// '_' untouched, '?' anything else; then the cells whose bottom row is the
// caret.
std::string view(const uint8_t* frame, int cells) {
    auto all = [&](int k, int row_from, int row_to, uint8_t v) {
        for (int row = row_from; row <= row_to; ++row)
            for (int i = 0; i < 8; ++i)
                if (frame[(Y + row) * 640 + X + 8 * k + i] != v) return false;
        return true;
    };
    std::string body, caret;
    for (int k = 0; k < cells; ++k) {
        body += all(k, 0, 14, FIELD) ? 'X' : all(k, 0, 14, ERASE) ? '.' : all(k, 0, 14, BACKGROUND) ? '_' : '?';
        if (all(k, 15, 15, FIELD)) caret += std::to_string(k);
    }
    return body + " caret " + caret;
}

struct FieldCase {
    const char* what;
    bool number;
    int max_length;
    std::vector<int> keys;
    std::string stored;  // the buffer's first max_length + 1 bytes as left
    int value;           // read_number_field's result
    std::string screen;  // view of the field after return
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }

std::vector<int> keys_of(const std::string& s) { return {s.begin(), s.end()}; }

class FieldLoop : public FieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldLoop, StoresDrawsAndReturns) {
    const FieldCase& c = GetParam();
    SCOPED_TRACE(c.what);
    for (int k : c.keys) io.key(k);
    std::vector<char> buffer(c.max_length + 1, 0);
    int value = -1;
    if (c.number) {
        value = input::read_number_field(X, Y, buffer.data(), c.max_length, FIELD, ERASE);
    } else {
        input::read_text_field(X, Y, buffer.data(), c.max_length, FIELD, ERASE);
    }
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.stored);
    if (c.number) {
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(view(state::FrameBuffer, c.max_length + 1), c.screen);
    EXPECT_EQ(frames.size(), c.keys.size());  // one frame presented before every key
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldLoop,
    ::testing::Values(
        FieldCase{"lower case is upper-cased", false, 4, keys_of("xyz\r"), "XYZ\0\0"s, 0, "XXX__ caret 3"},
        FieldCase{"number field keeps digits only", true, 3, keys_of("a-+ 0q07\r"), "007\0"s, 7,
                  "XXX_ caret 3"},
        FieldCase{"empty number is 0", true, 3, keys_of("\r"), "\0\0\0\0"s, 0, "____ caret 0"},
        FieldCase{"Esc empties the buffer, text stays on screen", true, 3, keys_of("12\x1b"),
                  "\0" "2\0\0"s, 0, "XX__ caret 2"},
        FieldCase{"max length, then Backspace erases the cell and the caret", true, 3,
                  keys_of("1234\b\r"), "12\0\0"s, 12, "XX.. caret 2"},
        FieldCase{"Backspace on an empty field does nothing", false, 3, keys_of("\b\b\r"), "\0\0\0\0"s, 0,
                  "____ caret 0"},
        FieldCase{"Backspace then retype", false, 3, keys_of("XY\bZ\r"), "XZ\0\0"s, 0, "XX._ caret 2"},
        FieldCase{"extended key takes two cells, scan code upper-cased", false, 5,
                  {'a', 0, 'h', 'b', '\r'}, "A\0HB\0\0"s, 0, "X...__ caret 4"},
        FieldCase{"extended key's code 0 fills the last cell", false, 2, {'a', 0, 'h', '\r'}, "A\0\0"s,
                  0, "X._ caret 2"}),
    [](const ::testing::TestParamInfo<FieldCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(FieldTest, RetypedCellIsBlankBeforeItIsDrawnAgain) {
    io.keys("XY\bZ\r");
    char buffer[4] = {};
    input::read_text_field(X, Y, buffer, 3, FIELD, ERASE);
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(view(frames[2].data(), 3), "XX_ caret 2");
    EXPECT_EQ(view(frames[3].data(), 3), "X.. caret 1");  // before Z is read
}

TEST_F(FieldTest, PromptEscLeavesTheNameAllZero) {
    char name[13];
    std::memset(name, 'Q', sizeof name);
    io.key(27);
    app::prompt_file_name(name);
    EXPECT_EQ(std::string(name, 13), std::string(13, '\0'));
    const uint8_t* f = state::FrameBuffer;
    auto at = [f](int x, int y) { return f[y * 640 + x]; };
    EXPECT_EQ(at(240, 215), 200);
    EXPECT_EQ(at(400, 265), 200);
    EXPECT_EQ(at(241, 216), 100);
    EXPECT_EQ(at(399, 264), 100);
    // The rule under the title overwrites both frames at 240, 241 and 399.
    EXPECT_EQ(at(240, 239), 255);
    EXPECT_EQ(at(241, 239), 255);
    EXPECT_EQ(at(399, 239), 255);
    EXPECT_EQ(at(400, 239), 200);
    EXPECT_EQ(at(380, 250), 0);
    EXPECT_EQ(at(239, 240), BACKGROUND);
}

TEST_F(FieldTest, PromptTakesTwelveCharactersAndTheCaretStaysInTheBox) {
    char name[13];
    io.keys("abcdefghijklmn\r");
    app::prompt_file_name(name);
    EXPECT_STREQ(name, "ABCDEFGHIJKL");
    const uint8_t* f = state::FrameBuffer;
    for (int x = 244; x <= 339; ++x) EXPECT_EQ(f[250 * 640 + x], 255) << x;  // cells 0 to 11
    for (int x = 340; x <= 347; ++x) EXPECT_EQ(f[260 * 640 + x], 255) << x;  // the caret
    EXPECT_EQ(f[260 * 640 + 348], 0);
    EXPECT_EQ(f[259 * 640 + 340], 0);
}

}  // namespace
