/*
 * Draws text made of one-byte Latin characters and two-byte Hangul syllables into a screen-sized
 * buffer of one byte per pixel. draw_text walks the bytes and passes each character to draw_glyph,
 * either straight from latin_font or through compose_syllable, which ORs together up to three jamo
 * shapes picked by syllable_glyphs. Both fonts are shared globals that load_fonts has to fill
 * first, since a zero glyph leaves no pixels.
 */
#include "gfx/text.h"

#include <cstdio>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/frame_changes.h"

namespace gfx {

// clang-format off
const uint8_t INITIAL_INDEX[32] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                   15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Codes without a vowel give 0 and the others close up the gaps: 3 to 7 give 1 to 5, and 10 gives
// 6. Results stay within 0 to 21, the range of the set tables they index.
const uint8_t MEDIAL_INDEX[32] = {0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
                                  0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0};
const uint8_t FINAL_INDEX[32] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                 15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0};

//                                   -  ㅏ ㅐ ㅑ ㅒ ㅓ ㅔ ㅕ ㅖ ㅗ ㅘ ㅙ ㅚ ㅛ ㅜ ㅝ ㅞ ㅟ ㅠ ㅡ ㅢ ㅣ
const uint8_t INITIAL_SET_OPEN[22]   = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
const uint8_t INITIAL_SET_CLOSED[22] = {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5};
const uint8_t FINAL_SET[22]          = {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1};

//                                   -  ㄱ ㄲ ㄴ ㄷ ㄸ ㄹ ㅁ ㅂ ㅃ ㅅ ㅆ ㅇ ㅈ ㅉ ㅊ ㅋ ㅌ ㅍ ㅎ
const uint8_t MEDIAL_SET_OPEN[20]    = {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
// From index 1 on, each entry is the open one plus 2; ㄱ and ㅋ take the lower set of each pair.
const uint8_t MEDIAL_SET_CLOSED[20]  = {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3};
// clang-format on

HangulFont hangul_font;
uint8_t latin_font[LATIN_FONT_SIZE];

void load_fonts(const char* hangul_path, const char* latin_path) {
    // Whatever a file does not hold stays zero and draws nothing, also when
    // the fonts are loaded again.
    std::memset(&hangul_font, 0, sizeof hangul_font);
    std::memset(latin_font, 0, sizeof latin_font);
    if (std::FILE* file = std::fopen(hangul_path, "rb")) {
        // The groups lie back to back in the file, so the order of the reads gives each its
        // offset: initial at 0, medial at 5120, final at 7936.
        std::fread(hangul_font.initial, 1, INITIAL_GROUP_SIZE, file);
        std::fread(hangul_font.medial, 1, MEDIAL_GROUP_SIZE, file);
        std::fread(hangul_font.final_, 1, FINAL_GROUP_SIZE, file);
        std::fclose(file);
    }
    if (std::FILE* file = std::fopen(latin_path, "rb")) {
        std::fread(latin_font, 1, LATIN_FONT_SIZE, file);
        std::fclose(file);
    }
}

// Colours a pixel for each 1 bit, the top bit leftmost, and leaves the others as they were, so the
// background shows through. Nothing is clipped: the whole glyph has to lie on the screen.
void draw_glyph(int16_t x, int16_t y, const uint8_t* bitmap, int width, uint8_t colour,
                uint8_t* buffer) {
    const int bytes_per_row = width / 8;
    for (int row = 0; row < 16; ++row) {
        uint8_t* line = buffer + (y + row) * SCREEN_WIDTH + x;
        for (int b = 0; b < bytes_per_row; ++b) {
            const uint8_t bits = bitmap[row * bytes_per_row + b];
            if (!bits) continue;
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit)) line[b * 8 + bit] = colour;
        }
    }
    note_rows_drawn(buffer, y, y + 15);
}

SyllableGlyphs syllable_glyphs(uint8_t b1, uint8_t b2) {
    SyllableGlyphs g;
    // Below the top bit, the two bytes hold three 5-bit codes. For 0x88 0x62 they are 2, 3 and 2,
    // each giving glyph index 1; a final is present, so the sets are 5, 2 and 0.
    g.initial = INITIAL_INDEX[(b1 >> 2) & 0x1F];
    g.medial = MEDIAL_INDEX[((b1 & 3) << 3) | (b2 >> 5)];
    g.final_ = FINAL_INDEX[b2 & 0x1F];
    g.final_set = FINAL_SET[g.medial];
    if (g.final_ != 0) {
        g.initial_set = INITIAL_SET_CLOSED[g.medial];
        g.medial_set = MEDIAL_SET_CLOSED[g.initial];
    } else {
        g.initial_set = INITIAL_SET_OPEN[g.medial];
        g.medial_set = MEDIAL_SET_OPEN[g.initial];
    }
    return g;
}

static void or_glyph(uint8_t* bitmap, const uint8_t* glyph) {
    for (int i = 0; i < GLYPH_BYTES; ++i) bitmap[i] |= glyph[i];
}

void compose_syllable(uint8_t b1, uint8_t b2, uint8_t* bitmap) {
    const SyllableGlyphs g = syllable_glyphs(b1, b2);
    // draw_text reuses one bitmap for its syllables; without the clear, strokes of the previous
    // one would remain.
    std::memset(bitmap, 0, GLYPH_BYTES);
    if (g.initial) or_glyph(bitmap, hangul_font.initial[g.initial_set][g.initial]);
    if (g.medial) or_glyph(bitmap, hangul_font.medial[g.medial_set][g.medial]);
    if (g.final_) or_glyph(bitmap, hangul_font.final_[g.final_set][g.final_]);
}

void draw_text(int16_t x, int16_t y, const char* text, uint8_t colour, uint8_t /*style*/,
               uint8_t* buffer) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t n = std::strlen(text);
    int16_t p = x;
    size_t i = 0;
    uint8_t composition[GLYPH_BYTES];
    while (i < n) {
        const uint8_t b1 = bytes[i];
        if (b1 < 0x80) {
            draw_glyph(p, y, latin_font + b1 * 16, 8, colour, buffer);
            p = static_cast<int16_t>(p + 8);
            i += 1;
        } else {
            // If a lead byte ends the text, its partner is the terminating zero, and i then passes
            // n, which ends the loop.
            compose_syllable(b1, bytes[i + 1], composition);
            draw_glyph(p, y, composition, 16, colour, buffer);
            p = static_cast<int16_t>(p + 16);
            i += 2;
        }
    }
}

}  // namespace gfx
