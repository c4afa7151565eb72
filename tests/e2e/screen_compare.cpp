// Compares a screenshot of the editor's window (binary PPM, as
// `import -window root -depth 8 shot.ppm` writes it) with a golden frame
// (indexed PNG of tests/golden/): the image at (X, Y) on the screen, each of
// its pixels a SCALE x SCALE block, must show every pixel of the golden frame
// in the golden's colour. The one exception is the credits line, whose colour
// is drawn at random every turn: its glyph pixels must all show one colour,
// whichever it is, and the pixels around them the golden's.
//   screen_compare SHOT.ppm GOLDEN.png X Y SCALE
// Run in the build directory (it draws the credits line with the fonts there).
// Exits 0 when the screen matches; otherwise prints what differs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/text.h"
#include "support/image.h"

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool read_ppm(const char* path, Shot& img) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> img.width >> img.height >> max;
    if (!in || magic != "P6" || max != 255) return false;
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    return static_cast<size_t>(in.gcount()) == img.rgb.size();
}

constexpr int CREDITS_X = 10, CREDITS_Y = 10;
const char* const CREDITS = "Programming Dovrenka....";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: screen_compare SHOT.ppm GOLDEN.png X Y SCALE\n");
        return 2;
    }
    Shot shot;
    image::Indexed golden;
    if (!read_ppm(argv[1], shot)) return std::fprintf(stderr, "cannot read %s\n", argv[1]), 2;
    if (!image::read_png(argv[2], golden) || golden.width != 640 || golden.height != 480)
        return std::fprintf(stderr, "cannot read %s as a 640 x 480 frame\n", argv[2]), 2;
    const int ox = std::atoi(argv[3]), oy = std::atoi(argv[4]), scale = std::atoi(argv[5]);
    if (scale < 1 || ox < 0 || oy < 0 || ox + 640 * scale > shot.width || oy + 480 * scale > shot.height)
        return std::fprintf(stderr, "the image does not fit in the %dx%d shot\n", shot.width, shot.height), 2;

    // The glyph pixels of the credits line, as the system draws it.
    gfx::load_fonts("HFONT.FNT", "EFONT.FNT");
    std::vector<uint8_t> credits(gfx::SCREEN_SIZE, 0);
    gfx::draw_text(CREDITS_X, CREDITS_Y, CREDITS, 1, 0, credits.data());

    auto shown = [&](int x, int y, int dx, int dy) {
        const size_t at = (static_cast<size_t>(oy + y * scale + dy) * shot.width + ox + x * scale + dx) * 3;
        return &shot.rgb[at];
    };
    int differing = 0, glyph_pixels = 0;
    const unsigned char* credits_colour = nullptr;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool glyph = credits[y * 640 + x] != 0;
            const unsigned char* want = &golden.palette[golden.pixels[y * 640 + x] * 3];
            if (glyph) {
                ++glyph_pixels;
                if (!credits_colour) credits_colour = shown(x, y, 0, 0);
                want = credits_colour;
            }
            bool same = true;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const unsigned char* got = shown(x, y, dx, dy);
                    same = same && got[0] == want[0] && got[1] == want[1] && got[2] == want[2];
                }
            if (!same && differing++ < 5) {
                const unsigned char* got = shown(x, y, 0, 0);
                std::fprintf(stderr, "pixel (%d, %d): shows %d %d %d, expected %d %d %d%s\n", x, y,
                             got[0], got[1], got[2], want[0], want[1], want[2],
                             glyph ? " (the credits line's colour)" : "");
            }
        }
    if (glyph_pixels == 0) return std::fprintf(stderr, "no fonts: the credits line draws nothing\n"), 2;
    if (differing) {
        std::fprintf(stderr, "%d of 307200 pixels differ from %s\n", differing, argv[2]);
        return 1;
    }
    return 0;
}
