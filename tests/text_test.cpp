#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "support/harness.h"
#include "support/image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Tests load fonts of their own; the supplied ones come back afterwards for
// whatever runs next in the same process.
class Text : public ::testing::Test {
protected:
    void TearDown() override { gfx::load_fonts("HFONT.FNT", "EFONT.FNT"); }

    void load(const Bytes& hangul, const Bytes& latin) {
        const std::string h = harness::temp_path("H.FNT"), l = harness::temp_path("E.FNT");
        harness::write_file(h, hangul);
        harness::write_file(l, latin);
        gfx::load_fonts(h.c_str(), l.c_str());
    }

    std::vector<uint8_t> frame = std::vector<uint8_t>(gfx::SCREEN_SIZE, 0);
};

// The 16 x 16 bitmap found at (x, y) in the frame: a bit for each pixel of
// the colour.
Bytes read_bitmap(const std::vector<uint8_t>& frame, int x, int y, int width, uint8_t colour) {
    Bytes bitmap(width * 2, 0);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < width; ++col)
            if (frame[(y + row) * 640 + x + col] == colour)
                bitmap[row * (width / 8) + col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
    return bitmap;
}

// A font in which every jamo glyph shows where it lies in HFONT.FNT: each
// group writes the glyph's file offset into a byte pair of its own (initial
// bytes 0-1, medial 2-3, final 4-5), so a syllable's composition tells which
// glyphs it ORed together.
Bytes offset_marker_font() {
    Bytes font(gfx::HANGUL_FONT_SIZE, 0);
    for (int offset = 0; offset < gfx::HANGUL_FONT_SIZE; offset += 32) {
        const int group = offset < 5120 ? 0 : offset < 7936 ? 1 : 2;
        font[offset + 2 * group] = static_cast<uint8_t>(offset >> 8);
        font[offset + 2 * group + 1] = static_cast<uint8_t>(offset);
    }
    return font;
}

struct Offsets {
    int initial, medial, final_;  // 0 where no glyph of that group is drawn
};

Offsets offsets_in(const Bytes& bitmap) {
    auto pair = [&](int i) { return bitmap[i] << 8 | bitmap[i + 1]; };
    return {pair(0), pair(2), pair(4)};
}

TEST_F(Text, SyllablesOrTheGlyphsOfTheirSets) {
    load(offset_marker_font(), Bytes(4096, 0));
    struct Case {
        std::string text;
        Offsets expected;
        const char* what;
    } cases[] = {
        {"가"_johab, {32, 5152, 0}, "open, initial set 0, vowel set 0"},
        {"구"_johab, {1312, 5568, 0}, "open before ㅜ: initial set 2"},
        {"한"_johab, {3808, 7264, 8064}, "closed: initial set 5, vowel set 3, final set 0"},
        {"값"_johab, {3232, 6560, 8512}, "closed after ㄱ: vowel set 2"},
        {"나"_johab, {96, 5856, 0}, "open after ㄴ: vowel set 1"},
        {"곡"_johab, {3872, 6816, 10656}, "closed before ㅗ: initial set 6, final set 3"},
        {"뒝"_johab, {7 * 640 + 4 * 32, 5120 + 3 * 704 + 16 * 32, 7936 + 2 * 896 + 21 * 32},
         "closed compound: initial set 7, final set 2"},
        {"\x88", {32, 0, 0}, "lead byte last: paired with the terminating zero"},
        {"\x84\x61", {0, 5152, 0}, "initial code 1, open: vowel set 0"},
        {"\x84\x65", {0, 5152, 8064}, "initial code 1, closed: vowel set 0 as well"},
        {"\x88\x72", {32, 5152, 0}, "final code 18 has no glyph: an open syllable"},
    };
    for (const auto& c : cases) {
        std::fill(frame.begin(), frame.end(), 0);
        gfx::draw_text(100, 50, c.text.c_str(), 9, 0, frame.data());
        const Offsets got = offsets_in(read_bitmap(frame, 100, 50, 16, 9));
        EXPECT_EQ(got.initial, c.expected.initial) << c.what;
        EXPECT_EQ(got.medial, c.expected.medial) << c.what;
        EXPECT_EQ(got.final_, c.expected.final_) << c.what;
    }
}

// The glyph sets of every modern syllable, from the rules by vowel shape
// rather than from the tables: initial sets 0 to 4 in open syllables (0
// before the vertical vowels, 1 before ㅗ ㅛ ㅡ, 2 before ㅜ ㅠ, 3 before
// ㅘ ㅙ ㅚ ㅢ, 4 before ㅝ ㅞ ㅟ), 5 to 7 in closed ones (vertical, ㅗ ㅛ ㅜ
// ㅠ ㅡ, compound); vowel set 0 or 1 when open, 2 or 3 when closed, the lower
// after ㄱ and ㅋ; final set 0 after ㅏ ㅑ ㅘ, 1 after ㅓ ㅕ ㅚ ㅝ ㅟ ㅢ ㅣ, 2
// after ㅐ ㅒ ㅔ ㅖ ㅙ ㅞ, 3 after ㅗ ㅛ ㅜ ㅠ ㅡ.
TEST_F(Text, EverySyllableFollowsTheSetRules) {
    load(offset_marker_font(), Bytes(4096, 0));
    // Vowels in Unicode order: ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
    const int open_initial_set[21] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
    const int final_set[21] = {0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};
    const int closed_initial_set[5] = {5, 6, 6, 7, 7};  // by the open set
    for (uint32_t s = 0; s < 11172; ++s) {
        const int l = static_cast<int>(s / 588), v = static_cast<int>(s / 28 % 21), t = static_cast<int>(s % 28);
        const bool closed = t != 0;
        const bool low_vowel_set = l == 0 || l == 15;  // ㄱ, ㅋ
        const int initial_set = closed ? closed_initial_set[open_initial_set[v]] : open_initial_set[v];
        const int vowel_set = (closed ? 2 : 0) + (low_vowel_set ? 0 : 1);
        const Offsets expected = {initial_set * 640 + (l + 1) * 32,
                                  5120 + vowel_set * 704 + (v + 1) * 32,
                                  closed ? 7936 + final_set[v] * 896 + t * 32 : 0};

        const uint16_t code = gfx::johab_detail::syllable_code(s);
        const char text[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
        gfx::fill_box(0, 0, 15, 15, 0, frame.data());
        gfx::draw_text(0, 0, text, 9, 0, frame.data());
        const Offsets got = offsets_in(read_bitmap(frame, 0, 0, 16, 9));
        ASSERT_EQ(got.initial, expected.initial) << "U+" << std::hex << 0xAC00 + s;
        ASSERT_EQ(got.medial, expected.medial) << "U+" << std::hex << 0xAC00 + s;
        ASSERT_EQ(got.final_, expected.final_) << "U+" << std::hex << 0xAC00 + s;
    }
}

// With every glyph fully set, a text's pixels are exactly its box.
TEST_F(Text, TextsCoverEightColumnsPerByte) {
    load(Bytes(gfx::HANGUL_FONT_SIZE, 0xFF), Bytes(4096, 0xFF));
    struct Case {
        std::string text;
        int columns;
    } cases[] = {
        {"R", 8},
        {"가"_johab, 16},
        {"R가 x"_johab, 40},
        {"파일 이름은?"_johab, 96},
        {"\n", 8},
        {"A\x88", 24},  // the cut syllable still takes 16 columns
    };
    for (const auto& c : cases) {
        std::fill(frame.begin(), frame.end(), 0);
        gfx::draw_text(200, 100, c.text.c_str(), 5, 0, frame.data());
        int outside = 0, inside = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in_box = x >= 200 && x < 200 + c.columns && y >= 100 && y < 116;
                (in_box ? inside : outside) += frame[y * 640 + x] == 5;
            }
        EXPECT_EQ(inside, 16 * c.columns) << c.text;
        EXPECT_EQ(outside, 0) << c.text;
    }
}

TEST_F(Text, EmptyTextDrawsNothing) {
    load(Bytes(gfx::HANGUL_FONT_SIZE, 0xFF), Bytes(4096, 0xFF));
    std::vector<uint8_t> before(frame.size());
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = before[i] = static_cast<uint8_t>(i * 7);
    gfx::draw_text(10, 10, "", 1, 0, frame.data());
    EXPECT_EQ(frame, before);
}

// A Latin font whose glyph v holds v in its first row: a line feed draws
// glyph 10 in its own cell and the pen goes on along the same line.
TEST_F(Text, LineFeedIsGlyphTenOnTheSameLine) {
    Bytes latin(4096, 0);
    for (int v = 0; v < 256; ++v) latin[v * 16] = static_cast<uint8_t>(v), latin[v * 16 + 15] = 0xFF;
    load(Bytes(gfx::HANGUL_FONT_SIZE, 0), latin);
    gfx::draw_text(8, 20, "A\nB", 3, 0, frame.data());
    const char expected[] = {'A', '\n', 'B'};
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_EQ(read_bitmap(frame, 8 + 8 * cell, 20, 8, 3)[0], expected[cell]) << cell;
    for (int x = 0; x < 640; ++x) EXPECT_EQ(frame[36 * 640 + x], 0) << "nothing on the next line";
}

// "R" at (36, 26) sets the pixels of glyph 0x52, on top of what was there.
TEST_F(Text, ClearBitsKeepThePixelsBeneath) {
    gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
    ASSERT_NE(std::count(gfx::latin_font + 0x52 * 16, gfx::latin_font + 0x53 * 16, 0), 16);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(100 + i % 3);
    const std::vector<uint8_t> background = frame;
    gfx::draw_text(36, 26, "R", 7, 0, frame.data());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool set = false;
            if (x >= 36 && x <= 43 && y >= 26 && y <= 41)
                set = gfx::latin_font[0x52 * 16 + (y - 26)] & (0x80 >> (x - 36));
            ASSERT_EQ(frame[y * 640 + x], set ? 7 : background[y * 640 + x]) << x << "," << y;
        }

    // Drawn twice: the second colour wherever the glyph is set, the
    // background elsewhere.
    const std::string text = "값R"_johab;
    gfx::draw_text(300, 200, text.c_str(), 1, 0, frame.data());
    gfx::draw_text(300, 200, text.c_str(), 2, 0, frame.data());
    const Bytes syllable = read_bitmap(frame, 300, 200, 16, 2);
    uint8_t composed[32];
    gfx::compose_syllable(0x88, 0x74, composed);
    EXPECT_EQ(syllable, Bytes(composed, composed + 32));
    for (int y = 200; y < 216; ++y)
        for (int x = 300; x < 324; ++x) {
            const uint8_t v = frame[y * 640 + x];
            EXPECT_TRUE(v == 2 || v == background[y * 640 + x]) << x << "," << y;
        }
}

TEST_F(Text, MissingFontFilesDrawNothing) {
    gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
    gfx::load_fonts("/nonexistent/HFONT.FNT", "/nonexistent/EFONT.FNT");  // forgets the old ones
    const std::string text = std::string("가나다 RGB 값\n"_johab) + "\x88";
    gfx::draw_text(0, 0, text.c_str(), 1, 0, frame.data());
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), gfx::SCREEN_SIZE);
}

// A short file fills what it holds: here the initial group is empty and the
// medial group set, but the file ends halfway through glyph 1 (ㅏ) of vowel
// set 0; the Latin file ends after glyph 'A'.
TEST_F(Text, ShortFontFilesFillWhatTheyHold) {
    Bytes hangul(5120 + 32 + 16, 0);
    std::fill(hangul.begin() + 5120, hangul.end(), 0xFF);
    load(hangul, Bytes(0x42 * 16, 0xFF));
    gfx::draw_text(0, 0, "가각AB"_johab, 1, 0, frame.data());
    Bytes top_half(32, 0);
    std::fill(top_half.begin(), top_half.begin() + 16, 0xFF);
    EXPECT_EQ(read_bitmap(frame, 0, 0, 16, 1), top_half) << "가: rows 0 to 7 of ㅏ";
    EXPECT_EQ(read_bitmap(frame, 16, 0, 16, 1), Bytes(32, 0)) << "각: vowel set 2 is missing";
    EXPECT_EQ(read_bitmap(frame, 32, 0, 8, 1), Bytes(16, 0xFF)) << "A";
    EXPECT_EQ(read_bitmap(frame, 40, 0, 8, 1), Bytes(16, 0)) << "B";
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 1), 8 * 16 + 16 * 8) << "nothing else";
}

// Every text of the system, drawn with the supplied fonts. Every character
// cell but a space must show ink; with TILESMITH_TEXTS_PNG set to a path,
// the picture is written there (colour 255 on 0, twice the size).
TEST_F(Text, SystemTextsPicture) {
    const std::string texts[] = {
        // Menu and editor screen
        "메뉴"_johab, "새작업"_johab, "불러오기"_johab, "저장하기"_johab, "다음타일"_johab,
        "이전타일"_johab, "타일삽입"_johab, "타일삭제"_johab, "복사하기"_johab, "붙여넣기"_johab,
        "90도 회전"_johab, "타일도배"_johab, "그림자"_johab, "RGB 최적화"_johab, "Pcx 파일"_johab,
        "Bmp 파일"_johab, "도움말"_johab, "제작팀"_johab, "끝내기"_johab, "그리기모드"_johab,
        "점"_johab, "선"_johab, "사각"_johab, "채운사각"_johab, "색추출"_johab,
        "미리보기"_johab, "현재타일"_johab, "최대타일"_johab, "RGBEDIT"_johab, "R"_johab,
        "G"_johab, "B"_johab, "이전 RGB"_johab, "바꿀 RGB"_johab,
        // Boxes and prompts
        "파일 이름은?"_johab, "다음 타일은 없습니다."_johab, "다음 타일을 만들까요?"_johab,
        "이번 타일을 지울까요?"_johab, "복구할수 없습니다."_johab, "예"_johab, "아니오"_johab,
        "최적화정도(1~99)"_johab, "타일번호 :"_johab, "그림     :"_johab, "존재여부 :"_johab,
        "존재한다"_johab, "존재안한다"_johab, "확인"_johab,
        // Help and credits
        "도움말이라...."_johab, "알아서 하슈..."_johab,
        "그런데.. SVGA 테스트좀 해주세요..(안되면 메일주세요.^^;)"_johab,
        "아무 마우스버튼이나....(키 누르면 포맷됨)"_johab, "알아서 뭐하시게요?"_johab,
        "Programming Dovrenka...."_johab,
    };
    gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
    int x = 8, y = 8;
    for (const std::string& t : texts) {
        const int width = 8 * static_cast<int>(t.size());
        if (x + width > 632) x = 8, y += 24;
        ASSERT_LE(y + 16, 480);
        gfx::draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), t.c_str(), 255, 0, frame.data());
        for (size_t i = 0; i < t.size();) {
            const int cell = (t[i] & 0x80) ? 16 : 8;
            int ink = 0;
            for (int row = 0; row < 16; ++row)
                for (int col = 0; col < cell; ++col)
                    ink += frame[(y + row) * 640 + x + 8 * static_cast<int>(i) + col] == 255;
            if (t[i] != ' ') {
                EXPECT_GT(ink, 0) << t << " at byte " << i;
            }
            i += cell / 8;
        }
        x += width + 24;
    }
    if (const char* path = std::getenv("TILESMITH_TEXTS_PNG")) {
        image::Indexed picture;
        picture.width = 640;
        picture.height = y + 24;
        picture.pixels.assign(frame.begin(), frame.begin() + picture.width * picture.height);
        picture.palette.assign(768, 0);
        const Bytes pal = harness::read_file("STAND.PAL");
        if (pal.size() == 768) std::copy(pal.begin(), pal.end(), picture.palette.begin());
        ASSERT_TRUE(image::write_png(path, picture, 2));
    }
}

}  // namespace
