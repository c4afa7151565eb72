// load_fonts on any two files: the first two input bytes give the length of
// the Hangul font file, the rest of the input is the Latin font file. Then
// every glyph path is drawn once, so that the loaded bitmaps are used.
#include <algorithm>
#include <cstring>

#include "gfx/text.h"
#include "input_file.h"

namespace {
fuzz::InputFile* hangul;
fuzz::InputFile* latin;
uint8_t* frame;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hangul = new fuzz::InputFile("hfont");
    latin = new fuzz::InputFile("efont");
    frame = new uint8_t[640 * 480];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return -1;
    const size_t split = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const std::string hangul_path = hangul->write(data + 2, split);
    const std::string latin_path = latin->write(data + 2 + split, size - 2 - split);
    std::memset(&gfx::hangul_font, 0, sizeof gfx::hangul_font);
    std::memset(gfx::latin_font, 0, sizeof gfx::latin_font);
    gfx::load_fonts(hangul_path.c_str(), latin_path.c_str());
    // "A", then the syllables 가 and 힣 (Johab), in both styles.
    static const char text[] = "A\x88\x61\xD3\xBD";
    gfx::draw_text(0, 0, text, 255, 0, frame);
    gfx::draw_text(0, 16, text, 255, 1, frame);
    return 0;
}
