// Tile files and palette files as text, for the end-to-end suite to compare.
//   suite_tiles dump FILE.TIL
//     signature TEXT          the signature field up to its zero byte
//     signature-rest zero     or the hex of bytes 21 to 39 when not all zero
//     count N                 the uint16 at offset 40
//     size S expected E       the file's size and 438 + 256 * N
//     colour K R G B          entries 0 to 131 of the file's colours
//     tile T                  then 16 lines: row y, pixel (x, y) = byte x * 16 + y
//   suite_tiles palette STAND.PAL
//     colour K R G B          entries 0 to 131
//   suite_tiles map FILE.MAP  (docs/MAP-FILE.md, read here on its own)
//     size W H                the map's width and height in cells
//     cell C R T HVD          each cell with a tile, row by row: column, row,
//                             tile number from 0, the three flip flags
//     bytes S expected E      the file's size and 24 + 2 * W * H
// Exits 2 when the file cannot be read or is shorter than its header.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t HEADER = 438, TILE = 256, COLOURS = 132;

std::vector<unsigned char> read_all(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void colours(const unsigned char* c) {
    for (size_t k = 0; k < COLOURS; ++k) std::printf("colour %zu %d %d %d\n", k, c[3 * k], c[3 * k + 1], c[3 * k + 2]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "dump") != 0 && std::strcmp(argv[1], "palette") != 0 &&
                      std::strcmp(argv[1], "map") != 0)) {
        std::fprintf(stderr, "usage: suite_tiles dump FILE.TIL | palette STAND.PAL | map FILE.MAP\n");
        return 2;
    }
    const std::vector<unsigned char> f = read_all(argv[2]);
    if (std::strcmp(argv[1], "map") == 0) {
        static const char signature[] = "tilesmith map\r\n\x1a";
        if (f.size() < 24 || std::memcmp(f.data(), signature, 16) != 0 || (f[16] | f[17] << 8) != 1)
            return std::fprintf(stderr, "%s: not a map file of version 1\n", argv[2]), 2;
        const size_t width = f[18] | f[19] << 8, height = f[20] | f[21] << 8;
        std::printf("size %zu %zu\n", width, height);
        for (size_t k = 0; k < width * height && 24 + 2 * k + 1 < f.size(); ++k) {
            const unsigned cell = f[24 + 2 * k] | f[25 + 2 * k] << 8;
            if ((cell & 0x1FFF) == 0) continue;
            std::printf("cell %zu %zu %u %u%u%u\n", k % width, k / width, (cell & 0x1FFF) - 1, cell >> 15 & 1,
                        cell >> 14 & 1, cell >> 13 & 1);
        }
        std::printf("bytes %zu expected %zu\n", f.size(), 24 + 2 * width * height);
        return 0;
    }
    if (std::strcmp(argv[1], "palette") == 0) {
        if (f.size() < 768) return std::fprintf(stderr, "%s: %zu bytes, not a palette\n", argv[2], f.size()), 2;
        colours(f.data());
        return 0;
    }
    if (f.size() < HEADER) return std::fprintf(stderr, "%s: %zu bytes, shorter than a header\n", argv[2], f.size()), 2;
    std::printf("signature %.40s\n", reinterpret_cast<const char*>(f.data()));
    const size_t text = strnlen(reinterpret_cast<const char*>(f.data()), 40);
    bool zero = true;
    for (size_t i = 21; i < 40; ++i) zero = zero && f[i] == 0;
    if (zero && text == 20) {
        std::printf("signature-rest zero\n");
    } else {
        std::printf("signature-rest");
        for (size_t i = 20; i < 40; ++i) std::printf(" %02x", f[i]);
        std::printf("\n");
    }
    const size_t count = f[40] | f[41] << 8;
    std::printf("count %zu\nsize %zu expected %zu\n", count, f.size(), HEADER + TILE * count);
    colours(&f[42]);
    for (size_t t = 0; t < count && HEADER + TILE * (t + 1) <= f.size(); ++t) {
        std::printf("tile %zu\n", t);
        const unsigned char* tile = &f[HEADER + TILE * t];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) std::printf("%02x%c", tile[x * 16 + y], x == 15 ? '\n' : ' ');
    }
    return 0;
}
