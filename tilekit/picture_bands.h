// A picture read in bands of 16 rows, from the top: a PNG through libpng
// (by its signature, whatever its name), so that one of 16384 x 16384
// pixels is taken in without being held whole; a picture of every other
// format the editor reads (BMP, PCX, GIF, IFF, TGA, QOI, PNM, WebP, JPEG,
// TIFF, known by its content) through the editor's own reader
// (colour::read_picture), whole, as the picture pick reads it. The one
// place where split reads a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/state.h"

namespace tilekit {

inline constexpr uint32_t BAND_ROWS = 16;

struct PictureKind {
    uint32_t width = 0, height = 0;
    // One index a pixel, with its palette (and an alpha for each entry, 255
    // where the picture gives none); otherwise 8-bit RGBA, 4 bytes a pixel.
    bool indexed = false;
    std::vector<state::Rgb> palette;
    std::vector<uint8_t> alpha;
    size_t pixel_bytes() const { return indexed ? 1 : 4; }
};

// Told the picture's size and kind before any pixel memory is taken for a
// PNG (a picture of another format is decoded first, its header's size
// refused beyond colour::size_taken before that); it refuses (throws) what
// it will not take, a height that is not a whole number of bands among it.
using PictureStart = std::function<void(const PictureKind&)>;
// BAND_ROWS rows of width * pixel_bytes() bytes, row_bytes apart.
using PictureBand = std::function<void(const uint8_t* rows, size_t row_bytes)>;

// Refuses, naming `path`, a file that is no picture of these formats, one
// damaged or truncated (which may be found after bands were given: a
// caller writes nothing before this returns), and an interlaced PNG of more
// than MAX_INTERLACED_PIXELS (tilekit/png_sheet.h), which is decoded whole.
void read_picture_bands(const std::string& path, const PictureStart& start, const PictureBand& band);

}  // namespace tilekit
