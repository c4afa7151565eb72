// Checks of drawn text that do not depend on the supplied fonts: a glyph
// pattern font stands in for them while a test runs, so that every glyph
// leaves pixels, and a region of a frame is compared with the text alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/text.h"

namespace harness {

// Fills both fonts with a pattern of set bits for its lifetime.
class PatternFonts {
public:
    PatternFonts() {
        std::memcpy(&saved_hangul_, &gfx::hangul_font, sizeof saved_hangul_);
        std::memcpy(saved_latin_, gfx::latin_font, sizeof saved_latin_);
        auto* h = reinterpret_cast<uint8_t*>(&gfx::hangul_font);
        for (size_t i = 0; i < sizeof gfx::hangul_font; ++i) h[i] = static_cast<uint8_t>(i * 37 + 11);
        for (size_t i = 0; i < sizeof gfx::latin_font; ++i) gfx::latin_font[i] = static_cast<uint8_t>(i * 53 + 7);
    }
    ~PatternFonts() {
        std::memcpy(&gfx::hangul_font, &saved_hangul_, sizeof saved_hangul_);
        std::memcpy(gfx::latin_font, saved_latin_, sizeof saved_latin_);
    }
    PatternFonts(const PatternFonts&) = delete;
    PatternFonts& operator=(const PatternFonts&) = delete;

private:
    gfx::HangulFont saved_hangul_;
    uint8_t saved_latin_[gfx::LATIN_FONT_SIZE];
};

// True when the region (x1..x2, y1..y2) of the frame is exactly what the text
// alone would draw there on background 0.
inline bool region_shows_text(const uint8_t* frame, int x1, int y1, int x2, int y2, int16_t tx,
                              int16_t ty, const char* text, uint8_t colour) {
    std::vector<uint8_t> expected(640 * 480, 0);
    gfx::draw_text(tx, ty, text, colour, 0, expected.data());
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (frame[y * 640 + x] != expected[static_cast<size_t>(y * 640 + x)]) return false;
    return true;
}

}  // namespace harness
