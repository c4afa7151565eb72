// PCX and BMP files made by the tests, in the one layout each reader handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture_files {

using Bytes = std::vector<uint8_t>;

// 768 bytes of red, green, blue; entry i is (i, 255 - i, i ^ 0x5A) unless
// the caller changes it.
Bytes test_palette();

// The run-length form of one row: equal neighbours (at most 63) and values
// of 0xC0 or more as runs, everything else literal.
Bytes encode_pcx_row(const uint8_t* pixels, int count);

// A 128-byte header with Xmax and Ymax (and bytes per line Xmax + 1), the
// encoded body, the 768 palette bytes at the end (none when palette is
// empty).
Bytes pcx_file(int xmax, int ymax, const Bytes& body, const Bytes& palette);
// The same, from a width x height image given row by row.
Bytes pcx_image(int width, int height, const Bytes& pixels, const Bytes& palette);

// A 640 x 480 8-bit BMP: 54 header bytes, the colour table as blue, green,
// red, 0, then the rows bottom-up. rows_bottom_up may be shorter than 307200
// bytes for a file that ends early.
Bytes bmp_file(const Bytes& palette, const Bytes& rows_bottom_up);

}  // namespace picture_files
