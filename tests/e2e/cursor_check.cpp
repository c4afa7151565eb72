// Checks a screenshot (binary PPM, as `import -window root shot.ppm` writes
// it) for the arrow cursor with its hot spot at screen pixel (X, Y), each
// cursor pixel a SCALE x SCALE block: every outline pixel must show palette
// entry 254 of the palette file and every filling pixel entry 0, both as the
// window shows a 6-bit DAC value v: (v << 2) | (v >> 4). Transparent pixels
// are not looked at, so the check holds over any screen behind the cursor.
//   cursor_check SHOT.ppm STAND.PAL X Y SCALE
// Exits 0 when the cursor is there; otherwise prints the first mismatches.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "input/mouse.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool read_ppm(const char* path, Image& img) {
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

unsigned char shown(unsigned char eight_bit) {
    const unsigned v = eight_bit >> 2;
    return static_cast<unsigned char>((v << 2) | (v >> 4));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: cursor_check SHOT.ppm STAND.PAL X Y SCALE\n");
        return 2;
    }
    Image img;
    if (!read_ppm(argv[1], img)) {
        std::fprintf(stderr, "cursor_check: cannot read %s\n", argv[1]);
        return 2;
    }
    std::ifstream pal_file(argv[2], std::ios::binary);
    std::vector<unsigned char> pal((std::istreambuf_iterator<char>(pal_file)), {});
    if (pal.size() < 768) {
        std::fprintf(stderr, "cursor_check: cannot read %s\n", argv[2]);
        return 2;
    }
    const int x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]), scale = std::atoi(argv[5]);
    int wrong = 0;
    for (int j = 0; j < input::CURSOR_SIZE; ++j) {
        for (int i = 0; i < input::CURSOR_SIZE; ++i) {
            const int index = input::arrow_cursor[j * input::CURSOR_SIZE + i];
            if (index == input::CURSOR_TRANSPARENT) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    const int x = x0 + i * scale + dx, y = y0 + j * scale + dy;
                    if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
                    const unsigned char* got = &img.rgb[(static_cast<size_t>(y) * img.width + x) * 3];
                    bool ok = true;
                    for (int c = 0; c < 3; ++c) ok = ok && got[c] == shown(pal[index * 3 + c]);
                    if (!ok && wrong++ < 5)
                        std::printf("(%d,%d): %d,%d,%d instead of entry %d\n", x, y, got[0], got[1],
                                    got[2], index);
                }
            }
        }
    }
    return wrong ? 1 : 0;
}
