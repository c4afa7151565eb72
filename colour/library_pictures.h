// The pictures read through SDL2_image: BMP and PCX of every kind that the
// original readers do not take, GIF (its first frame), IFF ILBM and PBM,
// TGA, QOI, PNM, WebP, JPEG and TIFF. SDL2_image is a library of decoders
// here, nothing more: no SDL subsystem is started, nothing is shown.
//
// While a decoder runs, every allocation it makes through SDL's allocator is
// judged: a block larger than the picture at 4 bytes a pixel (or
// DECODER_ALLOCATION_MAX for a smaller picture), and larger than the file,
// is refused, so that the decoder fails. libjpeg, libtiff and libwebp
// allocate with the C library's malloc instead; read_picture holds them to
// the same bound from their headers (colour/picture_formats.h).
//
// In the web build SDL2 and SDL2_image are compiled from Debian's sources
// with the decoders that need no other library (scripts/web_deps.sh).
#pragma once

#include <cstddef>
#include <cstdint>

#include "colour/picture.h"
#include "colour/picture_formats.h"

namespace colour {

// Decodes the file in memory, whose header was read and whose size is
// within the limits, into picture (whole, or false with picture as it was).
bool decode_with_library(const PictureHeader& header, const uint8_t* data, size_t size, Picture& picture);

// The largest block a decoder may take for this header and file
// (colour/picture.h), the watched ones and the libraries alike.
size_t decoder_block_limit(const PictureHeader& header, size_t file_size);

}  // namespace colour
