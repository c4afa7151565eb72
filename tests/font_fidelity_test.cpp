// How well the supplied fonts draw what they were made from: every modern
// syllable composed by draw_text from HFONT.FNT against its GNU Unifont
// bitmap, and every printable ASCII character from EFONT.FNT against its
// unifont glyph.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "tools/unifont_hex.h"

namespace {

// Differing pixels between the w x 16 cell at (x, y) of the frame (set where
// the colour is) and a unifont glyph.
int differing(const std::vector<uint8_t>& frame, int x, int y, const std::vector<uint8_t>& glyph,
              uint8_t colour) {
    const int width = static_cast<int>(glyph.size()) / 2;
    int d = 0;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < width; ++col) {
            const bool want = glyph[row * (width / 8) + col / 8] & (0x80 >> (col % 8));
            d += want != (frame[(y + row) * 640 + x + col] == colour);
        }
    return d;
}

class FontFidelity : public ::testing::Test {
protected:
    static void SetUpTestSuite() { unifont_glyphs = unifont::read_hex(TILESMITH_UNIFONT_HEX); }
    void SetUp() override {
        ASSERT_FALSE(unifont_glyphs.empty()) << TILESMITH_UNIFONT_HEX;
        gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
    }
    static inline std::map<uint32_t, std::vector<uint8_t>> unifont_glyphs;
    std::vector<uint8_t> frame = std::vector<uint8_t>(gfx::SCREEN_SIZE, 0);
};

TEST_F(FontFidelity, SyllablesComposeCloseToUnifont) {
    constexpr int SYLLABLES = 11172;
    int identical = 0;
    long total = 0;
    for (int s = 0; s < SYLLABLES; ++s) {
        const uint16_t code = gfx::johab_detail::syllable_code(static_cast<uint32_t>(s));
        const char text[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
        // Spread over the screen, so that every place of the frame is used.
        const int x = 16 * (s % 40), y = 16 * (s / 40 % 30);
        gfx::fill_box(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 15),
                      static_cast<int16_t>(y + 15), 0, frame.data());
        gfx::draw_text(static_cast<int16_t>(x), static_cast<int16_t>(y), text, 255, 0, frame.data());
        const auto& glyph = unifont_glyphs.at(0xAC00 + static_cast<uint32_t>(s));
        ASSERT_EQ(glyph.size(), 32u);
        const int d = differing(frame, x, y, glyph, 255);
        identical += d == 0;
        total += d;
    }
    const double mean = static_cast<double>(total) / SYLLABLES;
    std::printf("HFONT.FNT: %d of %d syllables identical to GNU Unifont (%.1f %%), "
                "%.3f differing pixels per syllable on average\n",
                identical, SYLLABLES, 100.0 * identical / SYLLABLES, mean);
    RecordProperty("identical", identical);
    RecordProperty("mean_differing_pixels", std::to_string(mean));
    EXPECT_LE(mean, 3.0);
    EXPECT_GE(identical, SYLLABLES * 70 / 100);
}

TEST_F(FontFidelity, AsciiIsUnifont) {
    for (int c = 0x20; c < 0x7F; ++c) {
        const char text[2] = {static_cast<char>(c), 0};
        gfx::fill_box(0, 0, 7, 15, 0, frame.data());
        gfx::draw_text(0, 0, text, 255, 0, frame.data());
        EXPECT_EQ(differing(frame, 0, 0, unifont_glyphs.at(static_cast<uint32_t>(c)), 255), 0)
            << static_cast<char>(c);
    }
}

}  // namespace
