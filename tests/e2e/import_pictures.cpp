// The pictures of the import test of the real program, and the check of the
// tile files it saves.
//
//   import_pictures make STAND.PAL DIR     writes DIR/PIC.BMP and DIR/PIC.PCX
//   import_pictures check STAND.PAL FILE bmp|pcx FIRST
//   import_pictures where bmp|pcx             prints the piece's x and y
//
// Each picture holds one 16 x 16 piece of four colours, at (BMP_X, BMP_Y) or
// (PCX_X, PCX_Y), in a field of a fifth colour; the colours carry low bits
// that the DAC does not show. A piece taken exactly there, into a tile whose
// colours come from STAND.PAL, gives the four colours palette entries FIRST
// to FIRST + 3 in the order in which they first occur column by column, and
// the tile holds FIRST + rank at each pixel. check says what differs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/picture_files.h"

namespace {

using picture_files::Bytes;

constexpr int BMP_X = 40, BMP_Y = 56, PCX_X = 200, PCX_Y = 120;
constexpr uint8_t FIELD = 50, PIECE_BASE = 10;

struct Colour {
    uint8_t r, g, b;
};

Bytes read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The piece colour rank of piece pixel (x, y): first occurrences column by
// column are 0 at (0, 0), 1 at (0, 8), 2 at (4, 8), 3 at (8, 8).
int rank_at(int x, int y) { return (x / 4 + y / 8) % 4; }

// Four colours for the kind of picture that no STAND.PAL entry from 1 to
// 131 shares red and green with: such an entry would be passed over by the
// allocation and shift the expected indices.
std::vector<Colour> piece_colours(const Bytes& stand, bool bmp) {
    std::vector<Colour> chosen;
    // The PCX piece comes second and must not meet the BMP colours either.
    const std::vector<Colour> earlier = bmp ? std::vector<Colour>{} : piece_colours(stand, true);
    for (int n = 0; chosen.size() < 4 && n < 4000; ++n) {
        const Colour c{static_cast<uint8_t>((bmp ? 13 : 29) + n * 37),
                       static_cast<uint8_t>((bmp ? 201 : 7) + n * 53),
                       static_cast<uint8_t>(((bmp ? 99 : 177) + n * 71) | 3)};
        bool clash = false;
        for (int k = 1; k <= 131; ++k)
            if (stand[3 * k] == c.r && stand[3 * k + 1] == c.g) clash = true;
        for (const std::vector<Colour>* others : {&std::as_const(chosen), &earlier})
            for (const Colour& o : *others)
                if (o.r == c.r && o.g == c.g) clash = true;
        if (!clash) chosen.push_back(c);
    }
    if (chosen.size() < 4) std::exit(3);
    return chosen;
}

Bytes picture_palette(const std::vector<Colour>& piece) {
    Bytes p(768, 0);
    for (int k = 0; k < 4; ++k) {
        p[3 * (PIECE_BASE + k)] = piece[k].r;
        p[3 * (PIECE_BASE + k) + 1] = piece[k].g;
        p[3 * (PIECE_BASE + k) + 2] = piece[k].b;
    }
    p[3 * FIELD] = 1, p[3 * FIELD + 1] = 250, p[3 * FIELD + 2] = 2;
    return p;
}

Bytes image(int x0, int y0) {
    Bytes pixels(640 * 480, FIELD);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[(y0 + y) * 640 + x0 + x] = static_cast<uint8_t>(PIECE_BASE + rank_at(x, y));
    return pixels;
}

bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int make(const Bytes& stand, const std::string& dir) {
    const Bytes bmp_pixels = image(BMP_X, BMP_Y);
    Bytes bottom_up;
    for (int y = 479; y >= 0; --y) bottom_up.insert(bottom_up.end(), &bmp_pixels[y * 640], &bmp_pixels[y * 640] + 640);
    const bool ok =
        write(dir + "/PIC.BMP", picture_files::bmp_file(picture_palette(piece_colours(stand, true)), bottom_up)) &&
        write(dir + "/PIC.PCX", picture_files::pcx_image(640, 480, image(PCX_X, PCX_Y),
                                                         picture_palette(piece_colours(stand, false))));
    return ok ? 0 : 1;
}

int check(const Bytes& stand, const std::string& file, bool bmp, int first) {
    const Bytes saved = read_all(file);
    if (saved.size() < 438 + 256) {
        std::fprintf(stderr, "%s: %zu bytes, not a tile file with a tile\n", file.c_str(), saved.size());
        return 1;
    }
    const std::vector<Colour> piece = piece_colours(stand, bmp);
    int wrong = 0;
    for (int k = 0; k < 4; ++k) {
        const uint8_t* e = &saved[42 + 3 * (first + k)];
        if (e[0] != piece[k].r || e[1] != piece[k].g || e[2] != piece[k].b) {
            std::fprintf(stderr, "entry %d is (%d, %d, %d), expected (%d, %d, %d)\n", first + k, e[0], e[1],
                         e[2], piece[k].r, piece[k].g, piece[k].b);
            ++wrong;
        }
    }
    const uint8_t* tile = &saved[438];
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const int want = first + rank_at(x, y);
            if (tile[x * 16 + y] != want && wrong++ < 12)
                std::fprintf(stderr, "pixel (%d, %d) is %d, expected %d\n", x, y, tile[x * 16 + y], want);
        }
    }
    return wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "make") == 0) {
        const Bytes stand = read_all(argv[2]);
        if (stand.size() < 768) return 2;
        return make(stand, argv[3]);
    }
    if (argc >= 6 && std::strcmp(argv[1], "check") == 0) {
        const Bytes stand = read_all(argv[2]);
        if (stand.size() < 768) return 2;
        return check(stand, argv[3], std::strcmp(argv[4], "bmp") == 0, std::atoi(argv[5]));
    }
    if (argc >= 3 && std::strcmp(argv[1], "where") == 0) {
        const bool bmp = std::strcmp(argv[2], "bmp") == 0;
        std::printf("%d %d\n", bmp ? BMP_X : PCX_X, bmp ? BMP_Y : PCX_Y);
        return 0;
    }
    std::fprintf(stderr, "usage: %s make STAND.PAL DIR | check STAND.PAL FILE bmp|pcx FIRST | where bmp|pcx\n",
                 argv[0]);
    return 2;
}
