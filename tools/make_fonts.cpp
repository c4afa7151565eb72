// Makes the two font files from GNU Unifont's glyphs:
//
//     make_fonts [--figures] unifont.hex HFONT.FNT EFONT.FNT
//
// With --figures it prints, for the glyphs as first derived and as shipped,
// how many syllables compose exactly as unifont draws them (docs/FONTS.md);
// the build runs it without, and it says nothing unless it fails.
//
// EFONT.FNT holds code page 437, the character set of the PC's own text
// mode, in unifont's 8 x 16 glyphs: ASCII for 0x20 to 0x7E, the PC's symbols
// for the control codes 0x01 to 0x1F and 0x7F (an entry field stores any
// control code typed, and this is how a PC shows them), blank for 0x00, and
// the upper half as on a PC, although a byte of 0x80 or more always begins a
// syllable and is never drawn from this font.
//
// HFONT.FNT holds the jamo glyph sets. A syllable is drawn as the OR of two
// or three glyphs, and each glyph serves many syllables, so no glyph can be
// right for all of them. Each glyph is derived from the unifont bitmaps of
// all modern syllables that use it under the composition rules of
// gfx/text.cpp: it starts as the AND of those bitmaps, then each of its
// pixels is set to the value that leaves fewer differing pixels over those
// syllables, glyph by glyph and pixel by pixel, until nothing changes
// (coordinate descent). Every change lowers the total number of differing
// pixels, so the descent ends. Three orders of descent are run for each pixel
// (steepest first, glyphs forwards, glyphs backwards) and the best result
// kept. Final consonants keep clear of the vowel's rows (FINAL_TOP_ROW).
// Glyph 0 of every set stays empty.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/johab.h"
#include "gfx/text.h"
#include "tools/unifont_hex.h"

namespace {

constexpr int SYLLABLES = 11172;
constexpr uint32_t FIRST_SYLLABLE = 0xAC00;

// Code page 437 in Unicode; 0x00 is left blank.
constexpr uint16_t CP437[] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20 to 0x7E are ASCII itself, filled in below.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
static_assert(sizeof CP437 / sizeof CP437[0] == 256);

using Glyphs = std::map<uint32_t, std::vector<uint8_t>>;

bool make_latin_font(const Glyphs& unifont, uint8_t* font) {
    std::memset(font, 0, gfx::LATIN_FONT_SIZE);
    for (int v = 1; v < 256; ++v) {
        const uint32_t cp = (v >= 0x20 && v < 0x7F) ? static_cast<uint32_t>(v) : CP437[v];
        const auto it = unifont.find(cp);
        if (it == unifont.end() || it->second.size() != 16) {
            if (v >= 0x20 && v < 0x7F) {
                std::fprintf(stderr, "make_fonts: no 8 x 16 glyph for U+%04X\n", cp);
                return false;
            }
            continue;  // a symbol unifont lacks stays blank
        }
        std::memcpy(font + v * 16, it->second.data(), 16);
    }
    return true;
}

// Glyph numbers over the three groups, in the order of the file.
constexpr int INITIAL_BASE = 0;
constexpr int MEDIAL_BASE = INITIAL_BASE + gfx::INITIAL_SET_COUNT * gfx::INITIAL_GLYPHS;
constexpr int FINAL_BASE = MEDIAL_BASE + gfx::MEDIAL_SET_COUNT * gfx::MEDIAL_GLYPHS;
constexpr int GLYPH_COUNT = FINAL_BASE + gfx::FINAL_SET_COUNT * gfx::FINAL_GLYPHS;
static_assert(GLYPH_COUNT * gfx::GLYPH_BYTES == gfx::HANGUL_FONT_SIZE);

// A final consonant stays below the vowel: its glyphs keep rows 0 to 8
// clear. Otherwise the descent lets a final carry the bar of the horizontal
// vowels wherever unifont puts that bar one row lower than the vowel's own
// glyph does, and 운 shows two bars.
constexpr int FINAL_TOP_ROW = 9;

struct Syllable {
    uint8_t b1, b2;
    std::array<int, 3> glyphs;  // glyph numbers, -1 where the jamo is absent
    const uint8_t* target;      // unifont's 32 bytes
};

bool bit(const uint8_t* bitmap, int pixel) { return bitmap[pixel / 8] & (0x80 >> (pixel % 8)); }

// The glyph numbers that the syllable of the two bytes is composed of.
std::array<int, 3> glyph_numbers(uint8_t b1, uint8_t b2) {
    const gfx::SyllableGlyphs g = gfx::syllable_glyphs(b1, b2);
    return {g.initial ? INITIAL_BASE + g.initial_set * gfx::INITIAL_GLYPHS + g.initial : -1,
            g.medial ? MEDIAL_BASE + g.medial_set * gfx::MEDIAL_GLYPHS + g.medial : -1,
            g.final_ ? FINAL_BASE + g.final_set * gfx::FINAL_GLYPHS + g.final_ : -1};
}

bool print_figures = false;  // --figures

// Composes every syllable with the system's own composition from the font
// as it stands, compares it with unifont and prints the figures, when asked.
void report(const char* stage, const std::vector<Syllable>& syllables) {
    if (!print_figures) return;
    int identical = 0;
    long differing = 0;
    for (const Syllable& s : syllables) {
        uint8_t composed[gfx::GLYPH_BYTES];
        gfx::compose_syllable(s.b1, s.b2, composed);
        int d = 0;
        for (int i = 0; i < gfx::GLYPH_BYTES; ++i) d += __builtin_popcount(composed[i] ^ s.target[i]);
        identical += d == 0;
        differing += d;
    }
    std::printf("make_fonts: %s: %d of %d syllables identical to unifont, %.3f differing pixels on average\n",
                stage, identical, SYLLABLES, static_cast<double>(differing) / SYLLABLES);
}

bool make_hangul_font(const Glyphs& unifont) {
    std::vector<Syllable> syllables;
    std::vector<std::vector<int>> users(GLYPH_COUNT);  // syllables by glyph
    for (int k = 0; k < SYLLABLES; ++k) {
        const auto it = unifont.find(FIRST_SYLLABLE + k);
        if (it == unifont.end() || it->second.size() != 32) {
            std::fprintf(stderr, "make_fonts: no 16 x 16 glyph for U+%04X\n", FIRST_SYLLABLE + k);
            return false;
        }
        const uint16_t code = gfx::johab_detail::syllable_code(static_cast<uint32_t>(k));
        const auto b1 = static_cast<uint8_t>(code >> 8), b2 = static_cast<uint8_t>(code);
        syllables.push_back({b1, b2, glyph_numbers(b1, b2), it->second.data()});
        for (int g : syllables.back().glyphs)
            if (g >= 0) users[g].push_back(k);
    }

    // One pixel at a time: a syllable's pixel is the OR of the same pixel of
    // its glyphs, so each of the 256 pixels is a problem of its own.
    using Column = std::vector<char>;  // one pixel of every glyph
    int pixel = 0;
    std::vector<char> target(SYLLABLES);
    auto allowed = [&](int g) { return g < FINAL_BASE || pixel / 16 >= FINAL_TOP_ROW; };
    auto pixel_error = [&](const Column& column) {
        int error = 0;
        for (int k = 0; k < SYLLABLES; ++k) {
            bool lit = false;
            for (int g : syllables[k].glyphs) lit = lit || (g >= 0 && column[g]);
            error += lit != static_cast<bool>(target[k]);
        }
        return error;
    };
    // How many differing pixels flipping glyph g's pixel removes (negative
    // when it adds some). Only the syllables whose other glyphs leave the
    // pixel clear depend on it.
    auto gain = [&](const Column& column, int g) {
        if (!column[g] && !allowed(g)) return 0;
        int want_on = 0, want_off = 0;
        for (int k : users[g]) {
            bool covered = false;
            for (int other : syllables[k].glyphs)
                covered = covered || (other >= 0 && other != g && column[other]);
            if (!covered) (target[k] ? want_on : want_off)++;
        }
        return column[g] ? want_off - want_on : want_on - want_off;
    };
    // Coordinate descent: flip every pixel that pays, in the given order of
    // glyphs, until a whole pass flips nothing.
    auto cyclic = [&](Column& column, bool backwards) {
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < GLYPH_COUNT; ++i) {
                const int g = backwards ? GLYPH_COUNT - 1 - i : i;
                if (gain(column, g) > 0) column[g] = !column[g], changed = true;
            }
        }
    };
    // Steepest descent: flip the pixel that pays most, until none pays.
    auto steepest = [&](Column& column) {
        for (;;) {
            int best = -1, best_gain = 0;
            for (int g = 0; g < GLYPH_COUNT; ++g)
                if (const int d = gain(column, g); d > best_gain) best = g, best_gain = d;
            if (best < 0) return;
            column[best] = !column[best];
        }
    };

    std::vector<Column> plain_and(256), descended(256);
    for (pixel = 0; pixel < 256; ++pixel) {
        for (int k = 0; k < SYLLABLES; ++k) target[k] = bit(syllables[k].target, pixel);
        Column& start = plain_and[pixel];
        start.assign(GLYPH_COUNT, 0);
        for (int g = 0; g < GLYPH_COUNT; ++g) {
            bool all = !users[g].empty() && allowed(g);
            for (int k : users[g]) all = all && target[k];
            start[g] = all;
        }
        // The orders of descent end in different local minima; the pixel
        // keeps the best of them, the first on a tie.
        int best_error = -1;
        for (int strategy = 0; strategy < 3; ++strategy) {
            Column column = start;
            if (strategy == 0)
                steepest(column);
            else
                cyclic(column, strategy == 2);
            if (const int error = pixel_error(column); best_error < 0 || error < best_error)
                descended[pixel] = column, best_error = error;
        }
    }

    auto store = [](const std::vector<Column>& columns) {
        auto* font = reinterpret_cast<uint8_t*>(&gfx::hangul_font);
        std::memset(font, 0, gfx::HANGUL_FONT_SIZE);
        for (int g = 0; g < GLYPH_COUNT; ++g)
            for (int p = 0; p < 256; ++p)
                if (columns[p][g]) font[g * gfx::GLYPH_BYTES + p / 8] |= static_cast<uint8_t>(0x80 >> (p % 8));
    };
    store(plain_and);
    report("plain AND", syllables);
    store(descended);
    report("descent", syllables);
    return true;
}

bool write_file(const char* path, const void* data, size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--figures") == 0) {
        print_figures = true;
        ++argv;
        --argc;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_fonts [--figures] unifont.hex HFONT.FNT EFONT.FNT\n");
        return 2;
    }
    const Glyphs unifont = unifont::read_hex(argv[1]);
    if (unifont.empty()) {
        std::fprintf(stderr, "make_fonts: cannot read %s\n", argv[1]);
        return 1;
    }
    uint8_t latin[gfx::LATIN_FONT_SIZE];
    if (!make_latin_font(unifont, latin) || !make_hangul_font(unifont)) return 1;
    if (!write_file(argv[2], &gfx::hangul_font, gfx::HANGUL_FONT_SIZE) ||
        !write_file(argv[3], latin, sizeof latin)) {
        std::fprintf(stderr, "make_fonts: cannot write the font files\n");
        return 1;
    }
    return 0;
}
