// Compares a screenshot of the editor's window (binary PPM, as
// `import -window root -depth 8 shot.ppm` writes it) with a golden frame
// (indexed PNG of tests/golden/): the image at (X, Y) on the screen, each of
// its pixels a SCALE x SCALE block, must show every pixel of the golden frame
// in the golden's colour. The one exception is the credits line, whose colour
// is drawn at random every turn: those of its glyph pixels that do not show
// the golden's colour must all show one colour, whichever it is (what a box
// draws over the line is compared as everywhere else). Screens without
// the credits line (help, browser, a picture) are compared with `plain`:
// every pixel exactly.
//   screen_compare SHOT.ppm GOLDEN.png X Y SCALE [plain] [SEEN.png DIFF.png]
//     When it differs and SEEN.png and DIFF.png are given, writes the image
//     seen (scaled down to 640 x 480) and a difference image: the golden in
//     dim grey, every differing pixel bright red.
//   screen_compare capture SHOT.ppm OUT.png X Y SCALE [plain]
//     Writes the image seen as a golden frame: an indexed PNG of its colours
//     in the order they first occur. Unless `plain`, the glyph pixels of the
//     credits line that show the colour most of them share take the colour
//     of the pixel left of the line, so that the file does not depend on the
//     turn it was taken in.
// Run in the build directory (it draws the credits line with the fonts there).
// Exits 0 when the screen matches (or was captured); 1 when it differs; 2
// when an input cannot be used.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "screenshot.h"

#include "gfx/draw.h"
#include "gfx/text.h"
#include "support/image.h"

namespace {

constexpr int CREDITS_X = 10, CREDITS_Y = 10;
const char* const CREDITS = "Programming Dovrenka....";

// The image of the window, each of its pixels the top-left pixel of its block.
struct Window {
    const Screenshot& shot;
    int ox, oy, scale;
    const unsigned char* at(int x, int y, int dx = 0, int dy = 0) const {
        return &shot.rgb[(static_cast<size_t>(oy + y * scale + dy) * shot.width + ox + x * scale + dx) * 3];
    }
};

bool same(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, 3) == 0; }

// The image seen as an indexed frame; false with a message when it has more
// than 256 colours or a block of mixed colours (not the editor's image).
bool seen_image(const Window& w, image::Indexed& out) {
    out.width = 640, out.height = 480;
    out.pixels.assign(gfx::SCREEN_SIZE, 0);
    out.palette.assign(768, 0);
    std::map<unsigned, int> index;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const unsigned char* c = w.at(x, y);
            for (int dy = 0; dy < w.scale; ++dy)
                for (int dx = 0; dx < w.scale; ++dx)
                    if (!same(c, w.at(x, y, dx, dy))) {
                        std::fprintf(stderr, "pixel (%d, %d) is not one %d x %d block\n", x, y, w.scale, w.scale);
                        return false;
                    }
            const unsigned key = c[0] << 16 | c[1] << 8 | c[2];
            auto found = index.find(key);
            if (found == index.end()) {
                if (index.size() == 256) {
                    std::fprintf(stderr, "more than 256 colours: not the editor's image\n");
                    return false;
                }
                const int k = static_cast<int>(index.size());
                std::memcpy(&out.palette[k * 3], c, 3);
                found = index.emplace(key, k).first;
            }
            out.pixels[y * 640 + x] = static_cast<uint8_t>(found->second);
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool capture = argc >= 2 && std::strcmp(argv[1], "capture") == 0;
    const int first = capture ? 2 : 1;  // the shot's argument
    bool plain = false;
    const char* seen_path = nullptr;
    const char* diff_path = nullptr;
    const int rest = argc - (first + 5);
    if (rest >= 1 && std::strcmp(argv[first + 5], "plain") == 0) plain = true;
    const int outputs = rest - (plain ? 1 : 0);
    if (!capture && outputs == 2) {
        seen_path = argv[argc - 2];
        diff_path = argv[argc - 1];
    }
    if (rest < 0 || (capture ? outputs != 0 : outputs != 0 && outputs != 2)) {
        std::fprintf(stderr,
                     "usage: screen_compare SHOT.ppm GOLDEN.png X Y SCALE [plain] [SEEN.png DIFF.png]\n"
                     "       screen_compare capture SHOT.ppm OUT.png X Y SCALE [plain]\n");
        return 2;
    }
    Screenshot shot;
    if (!read_screenshot(argv[first], shot)) return std::fprintf(stderr, "cannot read %s\n", argv[first]), 2;
    const int ox = std::atoi(argv[first + 2]), oy = std::atoi(argv[first + 3]), scale = std::atoi(argv[first + 4]);
    if (scale < 1 || ox < 0 || oy < 0 || ox + 640 * scale > shot.width || oy + 480 * scale > shot.height)
        return std::fprintf(stderr, "the image does not fit in the %dx%d shot\n", shot.width, shot.height), 2;
    const Window window{shot, ox, oy, scale};

    // The glyph pixels of the credits line, as the system draws it.
    std::vector<uint8_t> credits(gfx::SCREEN_SIZE, 0);
    if (!plain) {
        gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
        gfx::draw_text(CREDITS_X, CREDITS_Y, CREDITS, 1, 0, credits.data());
        bool any = false;
        for (uint8_t p : credits) any = any || p != 0;
        if (!any) return std::fprintf(stderr, "no fonts: the credits line draws nothing\n"), 2;
    }

    if (capture) {
        image::Indexed out;
        if (!seen_image(window, out)) return 2;
        int votes[256] = {};
        for (int i = 0; i < gfx::SCREEN_SIZE; ++i)
            if (credits[i]) ++votes[out.pixels[i]];
        int line = 0;
        for (int k = 1; k < 256; ++k)
            if (votes[k] > votes[line]) line = k;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (credits[y * 640 + x] && out.pixels[y * 640 + x] == line)
                    out.pixels[y * 640 + x] = out.pixels[y * 640 + CREDITS_X - 1];
        // Numbered again by first occurrence, without the line's colour.
        int renumbered[256];
        std::fill(std::begin(renumbered), std::end(renumbered), -1);
        std::vector<uint8_t> palette(768, 0);
        int used = 0;
        for (uint8_t& p : out.pixels) {
            if (renumbered[p] < 0) {
                std::memcpy(&palette[used * 3], &out.palette[p * 3], 3);
                renumbered[p] = used++;
            }
            p = static_cast<uint8_t>(renumbered[p]);
        }
        out.palette = palette;
        if (!image::write_png(argv[first + 1], out))
            return std::fprintf(stderr, "cannot write %s\n", argv[first + 1]), 2;
        return 0;
    }

    image::Indexed golden;
    if (!image::read_png(argv[first + 1], golden) || golden.width != 640 || golden.height != 480)
        return std::fprintf(stderr, "cannot read %s as a 640 x 480 frame\n", argv[first + 1]), 2;

    std::vector<bool> differs(gfx::SCREEN_SIZE, false);
    int differing = 0;
    const unsigned char* credits_colour = nullptr;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool glyph = credits[y * 640 + x] != 0;
            const unsigned char* want = &golden.palette[golden.pixels[y * 640 + x] * 3];
            if (glyph && !same(window.at(x, y), want)) {
                if (!credits_colour) credits_colour = window.at(x, y);
                want = credits_colour;
            }
            bool ok = true;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) ok = ok && same(window.at(x, y, dx, dy), want);
            if (!ok && differing++ < 5) {
                const unsigned char* got = window.at(x, y);
                std::fprintf(stderr, "pixel (%d, %d): shows %d %d %d, expected %d %d %d%s\n", x, y, got[0],
                             got[1], got[2], want[0], want[1], want[2],
                             glyph ? " (the credits line's colour)" : "");
            }
            differs[y * 640 + x] = !ok;
        }
    if (!differing) return 0;
    std::fprintf(stderr, "%d of 307200 pixels differ from %s\n", differing, argv[first + 1]);

    if (seen_path) {
        image::Indexed seen;
        if (seen_image(window, seen)) image::write_png(seen_path, seen);
        // Grey levels 0 to 84 for the golden's pixels, index 255 for a difference.
        image::Indexed diff{640, 480, std::vector<uint8_t>(gfx::SCREEN_SIZE), std::vector<uint8_t>(768, 0)};
        for (int i = 0; i < 255; ++i) diff.palette[i * 3] = diff.palette[i * 3 + 1] = diff.palette[i * 3 + 2] =
                                          static_cast<uint8_t>(i);
        diff.palette[255 * 3] = 255;
        for (int i = 0; i < gfx::SCREEN_SIZE; ++i) {
            const uint8_t* c = &golden.palette[golden.pixels[i] * 3];
            diff.pixels[i] = differs[i] ? 255 : static_cast<uint8_t>((c[0] + c[1] + c[2]) / 9);
        }
        image::write_png(diff_path, diff);
    }
    return 1;
}
