// PNG files made by the tests and the fuzzers' seeds, through libpng, in
// every colour type, bit depth and interlacing that the picture import reads.
#pragma once

#include <cstdint>
#include <vector>

namespace png_files {

using Bytes = std::vector<uint8_t>;

enum class Kind { Grey, GreyAlpha, Rgb, Rgba };

struct Options {
    int depth = 8;             // 1, 2, 4, 8 or 16 as the colour type allows
    bool interlaced = false;   // Adam7
    bool colour_key = false;   // a tRNS colour (Grey, Rgb): key_rgba's pixels become clear
    uint8_t key[3] = {0, 0, 0};
};

// An indexed PNG: indices width x height row by row, palette 3 bytes an
// entry (1 to 256 entries), alphas the tRNS entries (none when empty). At
// depths below 8 every index must fit.
Bytes indexed_png(int width, int height, const Bytes& indices, const Bytes& palette, int depth = 8,
                  bool interlaced = false, const Bytes& alphas = {});

// A PNG of another kind from 8-bit RGBA samples: Grey kinds take the red
// sample (value >> (8 - depth) below 8 bits), 16 bits take v * 257, the
// kinds without alpha drop it.
Bytes rgba_png(int width, int height, const Bytes& rgba, Kind kind, const Options& options = {});

// A 1-bit grey PNG of any size, made row by row in little memory: pixel
// (x, y) is white when (y * width + x) % 3 == 0, else black.
Bytes striped_grey_png(uint32_t width, uint32_t height);

// What a reader that expands to 8 bits sees of an 8-bit grey value stored
// at depth bits (1, 2, 4): the stored level spread back over 0 to 255.
uint8_t grey_seen(uint8_t value, int depth);

}  // namespace png_files
