// A picture as the picture commands, tilekit and the sheet taking use it,
// whatever its file: indices into its own palette, or true colours. The one
// way in is read_picture, which chooses the reader by the file's content,
// never by the command or the name:
//
//   - a PNG: libpng (colour/png_picture.h);
//   - a BMP or PCX in the one layout the original readers decode right
//     (colour/pictures.h): those readers, so such a file keeps exactly the
//     result and the screens it always had;
//   - BMP and PCX of every other kind, GIF, IFF ILBM and PBM, TGA, QOI,
//     PNM, WebP, JPEG and TIFF: SDL2_image (colour/library_pictures.h),
//     after the size in the file's header was checked;
//   - anything else is unreadable.
//
// A picture of at most 256 colours in a palette keeps its indices and
// palette; any other keeps its 8-bit RGBA colours. A pixel whose alpha is
// below 128 is transparent (it becomes index 0 when taken), one at or above
// is opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "state/state.h"

namespace colour {

// The largest picture taken, along each side and in all: the file's header
// is refused beyond them before any pixel is decoded.
inline constexpr uint32_t PICTURE_MAX_SIDE = 16384;
// (The fuzzers' build holds pictures to fewer pixels, fuzz/CMakeLists.txt.)
#ifdef TILESMITH_PICTURE_MAX_PIXELS
inline constexpr uint64_t PICTURE_MAX_PIXELS = TILESMITH_PICTURE_MAX_PIXELS;
#else
inline constexpr uint64_t PICTURE_MAX_PIXELS = uint64_t(1) << 26;
#endif
bool size_taken(uint64_t width, uint64_t height);

// The memory any decoder may take: no single block larger than the picture
// it delivers at 4 bytes a pixel with DECODER_SPARE_ROWS more rows, than its
// file (for a decoder that reads it whole), or than DECODER_ALLOCATION_MAX,
// whichever is the largest; libpng's chunks are held to the last
// (colour/png_picture.h).
inline constexpr size_t DECODER_ALLOCATION_MAX = size_t(8) << 20;
inline constexpr size_t DECODER_SPARE_ROWS = 32;

// Below this alpha a pixel is transparent.
inline constexpr uint8_t OPAQUE_FROM_ALPHA = 128;

// How a picture's pixels go: delete[], or the function of the decoder whose
// memory the picture took over as it was.
struct PixelsFree {
    void (*free)(void*) = nullptr;
    void operator()(uint8_t* p) const {
        if (free) free(p);
        else delete[] p;
    }
};

struct Picture {
    int width = 0, height = 0;
    // Indexed: width * height indices, row by row. Otherwise width * height
    // RGBA quadruples, row by row.
    bool indexed = false;
    std::unique_ptr<uint8_t[], PixelsFree> pixels;
    // Indexed only: the colours (entries the file lacks are black), how many
    // the file gives, and the entries whose alpha is below 128.
    state::Rgb palette[state::PALETTE_SIZE] = {};
    int palette_size = 0;
    uint8_t clear_entry[state::PALETTE_SIZE] = {};

    // Room for a picture of this size and kind (the old pixels go); false,
    // with nothing held, when there is not enough memory.
    bool allocate(int w, int h, bool as_indexed);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Of a pixel inside the picture.
    bool clear(int x, int y) const {
        const size_t at = size_t(y) * width + x;
        return indexed ? clear_entry[pixels[at]] != 0 : pixels[at * 4 + 3] < OPAQUE_FROM_ALPHA;
    }
    state::Rgb colour(int x, int y) const {
        const size_t at = size_t(y) * width + x;
        if (indexed) return palette[pixels[at]];
        const uint8_t* p = &pixels[at * 4];
        return {p[0], p[1], p[2]};
    }
};

enum class PictureRead { Read, NotOpened, Unreadable };

// Reads the picture of the named file. NotOpened: not a regular file that
// can be opened for reading. Unreadable: damaged, truncated, too large, of
// no format taken here, or too big for the memory; in both cases `picture`
// is as it was.
//
// original_screen, when given, is a 640 x 480 buffer of indices that the
// original readers decode into as they always did (the rest of it, and
// whatever a run past the picture's rows writes there, as they leave it);
// the other readers do not touch it.
PictureRead read_picture(const char* path, Picture& picture, uint8_t* original_screen = nullptr);

// The 16 x 16 piece whose top-left pixel is (x, y) of the picture, in tile
// order (pixel (j, i) of the piece at j * 16 + i): its colours, and 1 in
// clear for each transparent pixel and each pixel outside the picture.
void picture_piece(const Picture& picture, int x, int y, state::Rgb* piece, uint8_t* clear);

}  // namespace colour
