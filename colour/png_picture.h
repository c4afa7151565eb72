// PNG pictures for the import command, through libpng. Whichever picture
// command names the file, a file that starts with the PNG signature is read
// by load_png instead of the PCX or BMP reader.
//
// An indexed PNG (any bit depth) keeps its indices and its palette, so an
// 8-bit one shows and is taken exactly as a BMP of the same pixels and
// palette. Any other PNG (grey, RGB, with alpha, 16 bits, 1 to 4 bits) is
// shown through a display palette made for it (colour/display_palette.h),
// while its true 8-bit colours are kept for the piece. Either way only the
// upper-left 640 x 480 pixels are kept.
//
// The web build compiles this file without libpng (TILESMITH_HAVE_PNG
// undefined): there load_png reports every PNG as Unreadable.
#pragma once

#include <cstdint>

#include "colour/pictures.h"
#include "state/state.h"

namespace colour {

// The largest PNG taken: each side, and the pixels of the whole picture
// (all of which are decoded even though 640 x 480 are kept).
inline constexpr uint32_t PNG_MAX_SIDE = 16384;
inline constexpr uint64_t PNG_MAX_PIXELS = uint64_t(1) << 26;

// The true colours of the part of a picture that its reader placed in the
// 640 x 480 buffer: width x height pixels from the top-left corner, at
// y * PICTURE_WIDTH + x. 0 x 0 for the PCX and BMP readers, whose picture
// palette gives every colour.
struct PictureColours {
    int width = 0, height = 0;
    state::Rgb rgb[PICTURE_SIZE];
    uint8_t clear[PICTURE_SIZE];  // 1: fully transparent, taken as index 0
};

// True when the name is a regular file that starts with the 8-byte PNG
// signature.
bool is_png_file(const char* name);

enum class PngRead { Read, NotOpened, Unreadable };

// Reads a PNG file. On Read: picture_palette holds the 256 colours to show
// (unused entries black), destination the picture's indices in its kept part
// (the rest untouched), colours its true colours. Fully transparent pixels
// of a picture without a palette show as clear_shown_as.
// NotOpened: the name is not a regular file that can be opened. Unreadable:
// damaged, truncated, too large, or no PNG support in this build; in both
// cases nothing was written.
PngRead load_png(const char* name, state::Rgb clear_shown_as, state::Rgb* picture_palette, uint8_t* destination,
                 PictureColours& colours);

// The 16 x 16 piece at (x, y) of the buffer (x + 15 and y + 15 inside it),
// in tile order (pixel (j, i) at j * 16 + i): the true colour where the
// picture has one, elsewhere the picture palette's colour of the index
// shown. clear receives 1 for the fully transparent pixels.
void take_piece(const PictureColours& colours, const state::Rgb* picture_palette, const uint8_t* buffer, int x,
                int y, state::Rgb* piece, uint8_t* clear);

}  // namespace colour
