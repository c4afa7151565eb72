// PNG pictures, through libpng: the reader read_picture (colour/picture.h)
// takes for a file that starts with the PNG signature.
//
// An indexed PNG (any bit depth) keeps its indices and its palette, so an
// 8-bit one shows and is taken exactly as a BMP of the same pixels and
// palette; its tRNS entries of alpha below 128 are transparent. Any other
// PNG (grey, RGB, with alpha, 16 bits, 1 to 4 bits, a tRNS colour) keeps
// its 8-bit RGBA colours. The whole picture is kept.
//
// Sides over PICTURE_MAX_SIDE, more than PICTURE_MAX_PIXELS and any single
// allocation of libpng's over DECODER_ALLOCATION_MAX are refused, the first
// two from the header, before any pixel is decoded. The whole file is
// decoded, to its end chunk, before the caller's picture is replaced.
//
// The web build compiles this file without libpng (TILESMITH_HAVE_PNG
// undefined): there every PNG is unreadable.
#pragma once

#include <cstdio>

#include "colour/picture.h"

namespace colour {

// Reads the PNG that `file` holds from its start; false (picture as it
// was) for a damaged, truncated or too large one.
bool read_png(std::FILE* file, Picture& picture);

}  // namespace colour
