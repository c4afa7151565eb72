// Text drawing from the two bitmap fonts: 8 x 16 Latin glyphs for bytes
// below 0x80, and Hangul syllables composed from 16 x 16 jamo glyphs.
// A text of n bytes is 8 * n pixels wide and 16 high.
#pragma once

#include <cstdint>

namespace gfx {

inline constexpr int LATIN_FONT_SIZE = 4096;
inline constexpr int INITIAL_SET_COUNT = 8, INITIAL_GLYPHS = 20;
inline constexpr int MEDIAL_SET_COUNT = 4, MEDIAL_GLYPHS = 22;
inline constexpr int FINAL_SET_COUNT = 4, FINAL_GLYPHS = 28;
inline constexpr int GLYPH_BYTES = 32;
inline constexpr int INITIAL_GROUP_SIZE = INITIAL_SET_COUNT * INITIAL_GLYPHS * GLYPH_BYTES;  // 5120
inline constexpr int MEDIAL_GROUP_SIZE = MEDIAL_SET_COUNT * MEDIAL_GLYPHS * GLYPH_BYTES;     // 2816
inline constexpr int FINAL_GROUP_SIZE = FINAL_SET_COUNT * FINAL_GLYPHS * GLYPH_BYTES;        // 3584
inline constexpr int HANGUL_FONT_SIZE = INITIAL_GROUP_SIZE + MEDIAL_GROUP_SIZE + FINAL_GROUP_SIZE;

// Code (0 to 31) to glyph index, for each of the three jamo fields.
extern const uint8_t INITIAL_INDEX[32];
extern const uint8_t MEDIAL_INDEX[32];
extern const uint8_t FINAL_INDEX[32];
// Glyph sets: by medial index for the initial and final consonants, by
// initial index for the vowel.
extern const uint8_t INITIAL_SET_OPEN[22];
extern const uint8_t INITIAL_SET_CLOSED[22];
extern const uint8_t FINAL_SET[22];
extern const uint8_t MEDIAL_SET_OPEN[20];
extern const uint8_t MEDIAL_SET_CLOSED[20];

struct HangulFont {
    uint8_t initial[INITIAL_SET_COUNT][INITIAL_GLYPHS][GLYPH_BYTES];
    uint8_t medial[MEDIAL_SET_COUNT][MEDIAL_GLYPHS][GLYPH_BYTES];
    uint8_t final_[FINAL_SET_COUNT][FINAL_GLYPHS][GLYPH_BYTES];
};
static_assert(sizeof(HangulFont) == HANGUL_FONT_SIZE);

// Zero until load_fonts fills them.
extern HangulFont hangul_font;
extern uint8_t latin_font[LATIN_FONT_SIZE];

// Reads what each file holds; a missing or short file leaves the rest zero,
// and those glyphs draw nothing.
void load_fonts(const char* hangul_path, const char* latin_path);

// The jamo glyphs a syllable code is composed of: the glyph index (0 for
// none) and the glyph set of each of the three jamo.
struct SyllableGlyphs {
    uint8_t initial, initial_set;
    uint8_t medial, medial_set;
    uint8_t final_, final_set;
};
SyllableGlyphs syllable_glyphs(uint8_t b1, uint8_t b2);

// Composes the syllable of the two bytes into a 32-byte bitmap.
void compose_syllable(uint8_t b1, uint8_t b2, uint8_t* bitmap);

void draw_glyph(int16_t x, int16_t y, const uint8_t* bitmap, int width, uint8_t colour,
                uint8_t* buffer);
void draw_text(int16_t x, int16_t y, const char* text, uint8_t colour, uint8_t style,
               uint8_t* buffer);

}  // namespace gfx
