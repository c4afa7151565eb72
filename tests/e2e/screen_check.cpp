// Checks a screenshot (binary PPM, as `import -window root -depth 8` writes
// it) against what the window must show. Colours are those of the palette
// file as the window shows a 6-bit DAC value v: (v << 2) | (v >> 4).
//
//   screen_check cursor SHOT.ppm STAND.PAL X Y SCALE
//     The arrow cursor with its hot spot at screen pixel (X, Y), each of its
//     pixels a SCALE x SCALE block: outline pixels entry 254, filling entry
//     0. Transparent pixels are not looked at, so the check holds over any
//     screen behind the cursor.
//   screen_check frame SHOT.ppm STAND.PAL K X Y SCALE WX WY WW WH
//     Frame K of test_frames.h with its top-left at (X, Y) at SCALE, and
//     the rest of the window (WX, WY, WW x WH) black.
// Exits 0 when the screen is right; otherwise prints the first mismatches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screenshot.h"

#include "input/mouse.h"
#include "test_frames.h"

namespace {

unsigned char shown(unsigned six_bit) { return static_cast<unsigned char>((six_bit << 2) | (six_bit >> 4)); }

struct Checker {
    const Screenshot& img;
    int wrong = 0;
    void expect(int x, int y, const unsigned char* rgb, const char* what) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
        const unsigned char* got = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
        if (std::memcmp(got, rgb, 3) == 0) return;
        if (wrong++ < 5)
            std::printf("(%d,%d): %d,%d,%d instead of %d,%d,%d (%s)\n", x, y, got[0], got[1], got[2],
                        rgb[0], rgb[1], rgb[2], what);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool cursor = argc == 7 && std::strcmp(argv[1], "cursor") == 0;
    const bool frame = argc == 12 && std::strcmp(argv[1], "frame") == 0;
    if (!cursor && !frame) {
        std::fprintf(stderr,
                     "usage: screen_check cursor SHOT.ppm STAND.PAL X Y SCALE\n"
                     "       screen_check frame SHOT.ppm STAND.PAL K X Y SCALE WX WY WW WH\n");
        return 2;
    }
    Screenshot img;
    if (!read_screenshot(argv[2], img)) {
        std::fprintf(stderr, "screen_check: cannot read %s\n", argv[2]);
        return 2;
    }
    std::ifstream pal_file(argv[3], std::ios::binary);
    const std::vector<unsigned char> pal((std::istreambuf_iterator<char>(pal_file)), {});
    if (pal.size() < 768) {
        std::fprintf(stderr, "screen_check: cannot read %s\n", argv[3]);
        return 2;
    }
    unsigned char colours[256][3];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) colours[i][c] = shown(pal[i * 3 + c] >> 2);
    Checker check{img};

    if (cursor) {
        const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]), scale = std::atoi(argv[6]);
        for (int j = 0; j < input::CURSOR_SIZE; ++j)
            for (int i = 0; i < input::CURSOR_SIZE; ++i) {
                const int index = input::arrow_cursor[j * input::CURSOR_SIZE + i];
                if (index == input::CURSOR_TRANSPARENT) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        check.expect(x0 + i * scale + dx, y0 + j * scale + dy, colours[index], "cursor");
            }
        return check.wrong ? 1 : 0;
    }

    const int k = std::atoi(argv[4]), x0 = std::atoi(argv[5]), y0 = std::atoi(argv[6]);
    const int scale = std::atoi(argv[7]);
    const int wx = std::atoi(argv[8]), wy = std::atoi(argv[9]), ww = std::atoi(argv[10]),
              wh = std::atoi(argv[11]);
    if (k == 2)
        for (int c = 0; c < 3; ++c) colours[0][c] = shown(test_frames::FRAME2_ENTRY0[c]);
    const unsigned char black[3] = {0, 0, 0};
    for (int y = wy; y < wy + wh; ++y)
        for (int x = wx; x < wx + ww; ++x) {
            const int sx = x - x0 < 0 ? -1 : (x - x0) / scale;
            const int sy = y - y0 < 0 ? -1 : (y - y0) / scale;
            if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480)
                check.expect(x, y, colours[test_frames::pixel(k, sx, sy)], "image");
            else
                check.expect(x, y, black, "border");
        }
    return check.wrong ? 1 : 0;
}
