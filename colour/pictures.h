// The two original picture readers: a 256-colour PCX or BMP file decoded
// into a 640 x 480 buffer of colour indices (pixel (x, y) at offset
// y * 640 + x), with the picture's own palette. The readers show nothing: the
// import command programs the display's colour table from that palette.
//
// Each reader handles one layout of its format and verifies nothing in the
// file: any other file decodes by the same rules into meaningless pixels.
// read_picture (colour/picture.h) gives them only the files of their layout
// (colour/picture_formats.h), which they decode exactly as they always did;
// every other BMP and PCX goes to SDL2_image. Every byte read past the end
// of the file is the end-of-file value -1, whose low byte is index 255. No
// byte outside the 640 x 480 buffer is ever written.
#pragma once

#include <cstdint>
#include <cstdio>

#include "state/state.h"

namespace colour {

inline constexpr int PICTURE_WIDTH = 640;
inline constexpr int PICTURE_HEIGHT = 480;
inline constexpr int PICTURE_SIZE = PICTURE_WIDTH * PICTURE_HEIGHT;

// Both fill all 256 entries of picture_palette (8-bit values as the file
// gives them), then decode into destination. They return false, and read and
// write nothing, only when the name is not a regular file that can be opened
// for reading (missing, unreadable, a directory, a FIFO or a device).
bool load_pcx(const char* name, state::Rgb* picture_palette, uint8_t* destination);
bool load_bmp(const char* name, state::Rgb* picture_palette, uint8_t* destination);

// The named file opened for reading in binary mode, or nullptr unless it is
// a regular file: a directory has no bytes to read, and a FIFO or a device
// could keep the editor waiting for ever. The caller closes it.
std::FILE* open_picture_file(const char* name);

}  // namespace colour
