// Writes the small seed corpora of fuzz/corpus/<target>/: a few files of
// each layout that the readers handle, and a few that bend it.
//
//   build/fuzz/make_seeds fuzz/corpus
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/picture_files.h"
#include "support/png_files.h"

namespace {

using picture_files::Bytes;

// Set by main before the first call of seed, which builds its paths from it.
std::string root;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::filesystem::path dir = std::filesystem::path(root) / target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes image(int width, int height) {
    Bytes p(static_cast<size_t>(width) * height);
    // Every fifth pixel is 0xC7: PCX reads a byte with both top bits set as a run count (here 7),
    // so such a pixel cannot be stored as a plain byte.
    for (size_t k = 0; k < p.size(); ++k) p[k] = static_cast<uint8_t>(k % 5 == 0 ? 0xC7 : k / 3);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
        return 2;
    }
    root = argv[1];
    const Bytes palette = picture_files::test_palette();

    seed("pcx", "small", picture_files::pcx_image(8, 4, image(8, 4), palette));
    // The first two arguments are the last column and row, so 2, 1 means 3 x 2 pixels; the 0 after
    // each three pixels pads the row to 4 bytes.
    seed("pcx", "odd_width_padding", picture_files::pcx_file(2, 1, {1, 2, 3, 0, 4, 5, 6, 0}, palette));
    // For 4 x 1 pixels: one 5, a run of zero 0x77s, three 6s that complete the row, then a run of
    // 63 that goes past it.
    seed("pcx", "zero_runs", picture_files::pcx_file(3, 0, {5, 0xC0, 0x77, 0xC3, 6, 0xFF, 7}, palette));
    seed("pcx", "header_only", picture_files::pcx_file(639, 479, {}, {}));
    seed("pcx", "wide_tall_truncated", picture_files::pcx_file(700, 500, {0xFF, 1, 0xC1, 2}, {}));

    Bytes bmp = picture_files::bmp_file(palette, Bytes(64, 9));
    seed("bmp", "rows_cut_short", bmp);
    // After the usual 54 bytes of BMP headers, 6 bytes remain: one 4-byte colour entry and half of
    // the next.
    bmp.resize(60);
    seed("bmp", "colour_table_cut", bmp);

    // PNG: each colour type the reader takes apart, interlaced and not, with
    // and without transparency, and two that it must refuse.
    const Bytes indices = image(12, 9);
    seed("png", "indexed_8", png_files::indexed_png(12, 9, indices, palette));
    Bytes low(12 * 9);
    // Values 0 to 10 fit in 4 bits and stay below the 16 colours (48 bytes) passed as the palette.
    for (size_t k = 0; k < low.size(); ++k) low[k] = static_cast<uint8_t>(k % 11);
    seed("png", "indexed_4_interlaced_trns",
         png_files::indexed_png(12, 9, low, Bytes(palette.begin(), palette.begin() + 48), 4, true, {0, 128, 255}));
    Bytes rgba(21 * 17 * 4);  // more than 256 colours: quantised
    // Alpha goes 0, 127, 254 from pixel to pixel, so every third pixel is fully transparent.
    for (size_t k = 0; k < rgba.size(); ++k) rgba[k] = static_cast<uint8_t>(k % 4 == 3 ? (k / 4) % 3 * 127 : k * 13);
    seed("png", "rgba_8", png_files::rgba_png(21, 17, rgba, png_files::Kind::Rgba));
    png_files::Options wide;
    wide.depth = 16;
    wide.interlaced = true;
    seed("png", "rgb_16_interlaced", png_files::rgba_png(21, 17, rgba, png_files::Kind::Rgb, wide));
    png_files::Options keyed;
    keyed.depth = 2;
    keyed.colour_key = true;
    seed("png", "grey_2_key", png_files::rgba_png(21, 17, rgba, png_files::Kind::Grey, keyed));
    seed("png", "grey_alpha_8", png_files::rgba_png(21, 17, rgba, png_files::Kind::GreyAlpha));
    Bytes cut = png_files::rgba_png(21, 17, rgba, png_files::Kind::Rgb);
    cut.resize(cut.size() / 2);
    seed("png", "rgb_truncated", cut);
    Bytes huge = png_files::indexed_png(12, 9, indices, palette);
    // The width follows the 8-byte signature and the chunk's length and type, high byte first:
    // 0x4E20 is 20000, above PNG_MAX_SIDE (16384). The checksum is not recomputed here; png_fuzzer
    // does that for inputs of even length.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;  // IHDR width 20000
    seed("png", "too_wide", huge);

    seed("palette_file", "full", palette);
    seed("palette_file", "long", [&] { Bytes b = palette; b.resize(800, 7); return b; }());
    // Three whole entries and the first byte of a fourth.
    seed("palette_file", "short", Bytes(10, 0x80));

    // Two length bytes, the Hangul font, then the Latin font.
    Bytes fonts = {64, 0};
    for (int k = 0; k < 64; ++k) fonts.push_back(static_cast<uint8_t>(k * 29));
    for (int k = 0; k < 96; ++k) fonts.push_back(static_cast<uint8_t>(0xFF >> (k % 8)));
    seed("fonts", "short_both", fonts);
    // A split length of 0 leaves the Hangul file empty and gives all four remaining bytes to the
    // Latin one.
    seed("fonts", "latin_only", {0, 0, 0x18, 0x3C, 0x66, 0x7E});
    // The header, then the tiles; counts in and out of range.
    auto tile_file = [](uint16_t count, size_t tiles) {
        Bytes b(438, 0);
        const char signature[] = "Brickadoon 1.0 Files";
        std::copy(signature, signature + sizeof signature, b.begin());
        b[40] = static_cast<uint8_t>(count);
        b[41] = static_cast<uint8_t>(count >> 8);
        for (int k = 42; k < 438; ++k) b[k] = static_cast<uint8_t>(k * 7);
        for (size_t k = 0; k < tiles * 256; ++k) b.push_back(static_cast<uint8_t>(k % 140));
        return b;
    };
    seed("tile_file", "one_tile", tile_file(1, 1));
    seed("tile_file", "three_tiles_short", tile_file(3, 2));
    seed("tile_file", "count_zero", tile_file(0, 0));
    // One above the largest count accepted, as 0 is one below the smallest.
    seed("tile_file", "count_too_big", tile_file(1001, 1));
    Bytes header_cut = tile_file(2, 0);
    // Keeps the count but cuts the 438-byte header short.
    header_cut.resize(100);
    seed("tile_file", "header_cut", header_cut);
    return 0;
}
