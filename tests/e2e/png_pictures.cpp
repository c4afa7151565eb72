// The pictures of the PNG import test of the real program
// (tests/e2e/suite_import_png.sh), and the checks of what it shows and saves.
//
//   png_pictures make STAND.PAL DIR
//       DIR/PIC.BMP and DIR/PAL.PNG: the same 640 x 480 indices and palette,
//       as a BMP and as an 8-bit palette PNG; DIR/RGB.PNG: 700 x 500 pixels
//       of true colour with alpha, larger than the screen.
//   png_pictures where pal|rgb            the piece's x and y
//   png_pictures check STAND.PAL FILE pal|rgb FIRST
//       the saved tile file holds the piece: its colours in palette entries
//       FIRST on, in the order they first occur column by column, each pixel
//       the index of its colour, the clear pixels of the RGB piece index 0.
//   png_pictures shot SHOT.ppm X Y STAND.PAL
//       the screenshot shows at (X, Y) the upper-left 640 x 480 of RGB.PNG in
//       its colours as the display shows them (clear pixels in STAND.PAL's
//       colour 0), but for the square cursor on the piece.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screenshot.h"
#include "support/picture_files.h"
#include "support/png_files.h"

namespace {

using picture_files::Bytes;

constexpr int PAL_X = 120, PAL_Y = 88, RGB_X = 300, RGB_Y = 200;
constexpr int RGB_W = 700, RGB_H = 500;

struct Colour {
    uint8_t r, g, b;
    bool operator==(const Colour&) const = default;
};

Bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Colours that share red and green with no STAND.PAL entry from 1 to 131
// (the allocation would pass over such an entry and shift the indices) nor
// with each other; low bits set, which the display does not show.
std::vector<Colour> piece_colours(const Bytes& stand, int count, int seed) {
    std::vector<Colour> chosen;
    for (int n = 0; static_cast<int>(chosen.size()) < count && n < 4000; ++n) {
        const Colour c{static_cast<uint8_t>(seed + n * 37), static_cast<uint8_t>(seed * 3 + 11 + n * 53),
                       static_cast<uint8_t>((seed + 99 + n * 71) | 3)};
        bool clash = false;
        for (int k = 1; k <= 131; ++k) clash |= stand[3 * k] == c.r && stand[3 * k + 1] == c.g;
        for (const Colour& o : chosen) clash |= o.r == c.r && o.g == c.g;
        if (!clash) chosen.push_back(c);
    }
    if (static_cast<int>(chosen.size()) < count) std::exit(3);
    return chosen;
}

// The palette picture: a field of 50 colours in bands, the piece of four.
constexpr uint8_t PIECE_BASE = 200;
int pal_rank(int x, int y) { return (x / 4 + y / 8) % 4; }
uint8_t pal_index(int x, int y) {
    if (x >= PAL_X && x < PAL_X + 16 && y >= PAL_Y && y < PAL_Y + 16)
        return static_cast<uint8_t>(PIECE_BASE + pal_rank(x - PAL_X, y - PAL_Y));
    return static_cast<uint8_t>(10 + (x / 40 + y / 30 * 3) % 50);
}
Bytes pal_palette(const Bytes& stand) {
    Bytes p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i * 5 + 1), p[3 * i + 1] = static_cast<uint8_t>(255 - i * 3);
        p[3 * i + 2] = static_cast<uint8_t>(i * 11 + 2);
    }
    const std::vector<Colour> piece = piece_colours(stand, 4, 13);
    for (int k = 0; k < 4; ++k) {
        p[3 * (PIECE_BASE + k)] = piece[k].r;
        p[3 * (PIECE_BASE + k) + 1] = piece[k].g;
        p[3 * (PIECE_BASE + k) + 2] = piece[k].b;
    }
    return p;
}

// The RGB picture: bands of 60 colours; in the piece five colours, clear
// pixels over a colour that must never be taken, and half-transparent ones
// that are taken in their colour.
constexpr Colour UNDER_CLEAR{255, 0, 255};
int rgb_rank(int x, int y) { return (x / 4 + y / 8) % 5; }
bool in_rgb_piece(int x, int y) { return x >= RGB_X && x < RGB_X + 16 && y >= RGB_Y && y < RGB_Y + 16; }
bool rgb_clear(int x, int y) { return in_rgb_piece(x, y) && (x + y) % 7 == 0; }
Colour rgb_colour(const std::vector<Colour>& piece, int x, int y) {
    if (rgb_clear(x, y)) return UNDER_CLEAR;
    if (in_rgb_piece(x, y)) return piece[rgb_rank(x - RGB_X, y - RGB_Y)];
    const int c = (x / 50 + y / 40 * 5) % 60;
    return {static_cast<uint8_t>(c * 4 + 1), static_cast<uint8_t>(250 - c * 3), static_cast<uint8_t>(c * 37 + 5)};
}

int make(const Bytes& stand, const std::string& dir) {
    Bytes top_down(640 * 480), bottom_up;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) top_down[y * 640 + x] = pal_index(x, y);
    for (int y = 479; y >= 0; --y) bottom_up.insert(bottom_up.end(), &top_down[y * 640], &top_down[y * 640] + 640);
    const Bytes palette = pal_palette(stand);
    const std::vector<Colour> piece = piece_colours(stand, 5, 29);
    Bytes rgba(static_cast<size_t>(RGB_W) * RGB_H * 4);
    for (int y = 0; y < RGB_H; ++y)
        for (int x = 0; x < RGB_W; ++x) {
            const Colour c = rgb_colour(piece, x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * RGB_W + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            p[3] = rgb_clear(x, y) ? 0 : (in_rgb_piece(x, y) && x % 2) ? 128 : 255;
        }
    const bool ok = write(dir + "/PIC.BMP", picture_files::bmp_file(palette, bottom_up)) &&
                    write(dir + "/PAL.PNG", png_files::indexed_png(640, 480, top_down, palette)) &&
                    write(dir + "/RGB.PNG", png_files::rgba_png(RGB_W, RGB_H, rgba, png_files::Kind::Rgba));
    return ok ? 0 : 1;
}

int check(const Bytes& stand, const std::string& file, bool rgb, int first) {
    const Bytes saved = read_all(file);
    if (saved.size() < 438 + 256) {
        std::fprintf(stderr, "%s: %zu bytes, not a tile file with a tile\n", file.c_str(), saved.size());
        return 1;
    }
    const Bytes palette = pal_palette(stand);
    const std::vector<Colour> rgb_piece = piece_colours(stand, 5, 29);
    std::vector<Colour> order;  // first occurrences, column by column
    int wrong = 0;
    const uint8_t* tile = &saved[438];
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const int px = (rgb ? RGB_X : PAL_X) + x, py = (rgb ? RGB_Y : PAL_Y) + y;
            int want = 0;
            if (!(rgb && rgb_clear(px, py))) {
                const uint8_t* e = &palette[3 * pal_index(px, py)];
                const Colour c = rgb ? rgb_colour(rgb_piece, px, py) : Colour{e[0], e[1], e[2]};
                size_t rank = 0;
                while (rank < order.size() && !(order[rank] == c)) ++rank;
                if (rank == order.size()) order.push_back(c);
                want = first + static_cast<int>(rank);
            }
            if (tile[x * 16 + y] != want && wrong++ < 12)
                std::fprintf(stderr, "pixel (%d, %d) is %d, expected %d\n", x, y, tile[x * 16 + y], want);
        }
    }
    for (size_t k = 0; k < order.size(); ++k) {
        const uint8_t* e = &saved[42 + 3 * (first + k)];
        const Colour& c = order[k];
        if (e[0] != c.r || e[1] != c.g || e[2] != c.b) {
            std::fprintf(stderr, "entry %zu is (%d, %d, %d), expected (%d, %d, %d)\n", first + k, e[0], e[1], e[2],
                         c.r, c.g, c.b);
            ++wrong;
        }
    }
    if (order.size() != (rgb ? 5u : 4u)) {
        std::fprintf(stderr, "%zu colours in the piece\n", order.size());
        ++wrong;
    }
    return wrong == 0 ? 0 : 1;
}

// A component as the display shows it: 6 bits, widened as the window does.
uint8_t shown(uint8_t v) {
    const int six = v >> 2;
    return static_cast<uint8_t>(six << 2 | six >> 4);
}

int check_shot(const char* path, int x0, int y0, const Bytes& stand) {
    Screenshot shot;
    if (!read_screenshot(path, shot) || shot.width < x0 + 640 || shot.height < y0 + 480) return 2;
    const std::vector<Colour> piece = piece_colours(stand, 5, 29);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x >= RGB_X && x < RGB_X + 16 && y >= RGB_Y && y < RGB_Y + 16) continue;  // under the square
            const Colour c = rgb_clear(x, y) ? Colour{stand[0], stand[1], stand[2]} : rgb_colour(piece, x, y);
            const unsigned char* p = &shot.rgb[(static_cast<size_t>(y0 + y) * shot.width + x0 + x) * 3];
            if ((p[0] != shown(c.r) || p[1] != shown(c.g) || p[2] != shown(c.b)) && wrong++ < 12)
                std::fprintf(stderr, "(%d, %d) shows (%d, %d, %d), expected (%d, %d, %d)\n", x, y, p[0], p[1], p[2],
                             shown(c.r), shown(c.g), shown(c.b));
        }
    if (wrong) std::fprintf(stderr, "%d pixels differ\n", wrong);
    return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    auto stand_at = [&](int i) {
        Bytes s = read_all(argv[i]);
        if (s.size() < 768) std::exit(2);
        return s;
    };
    if (command == "make" && argc >= 4) return make(stand_at(2), argv[3]);
    if (command == "check" && argc >= 6) return check(stand_at(2), argv[3], std::strcmp(argv[4], "rgb") == 0, std::atoi(argv[5]));
    if (command == "where" && argc >= 3) {
        const bool rgb = std::strcmp(argv[2], "rgb") == 0;
        std::printf("%d %d\n", rgb ? RGB_X : PAL_X, rgb ? RGB_Y : PAL_Y);
        return 0;
    }
    if (command == "shot" && argc >= 6) return check_shot(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), stand_at(5));
    std::fprintf(stderr,
                 "usage: %s make STAND.PAL DIR | where pal|rgb | check STAND.PAL FILE pal|rgb FIRST |"
                 " shot SHOT.ppm X Y STAND.PAL\n",
                 argv[0]);
    return 2;
}
