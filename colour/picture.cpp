#include "colour/picture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "colour/library_pictures.h"
#include "colour/picture_formats.h"
#include "colour/pictures.h"
#include "colour/png_picture.h"

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// No picture of the limits needs a larger file: 16-bit samples of four
// channels, uncompressed, with room for a header.
constexpr uint64_t FILE_MAX = PICTURE_MAX_PIXELS * 8 + (uint64_t(1) << 20);

struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

// The whole file, or false when it cannot be read or held.
bool read_whole(std::FILE* file, std::unique_ptr<uint8_t[]>& data, size_t& size) {
    struct stat st {};
    if (::fstat(::fileno(file), &st) != 0 || st.st_size < 0 || uint64_t(st.st_size) > FILE_MAX) return false;
    size = size_t(st.st_size);
    data.reset(new (std::nothrow) uint8_t[size + 1]);
    if (!data) return false;
    size_t got = 0;
    while (got < size) {
        const size_t n = std::fread(data.get() + got, 1, size - got, file);
        if (n == 0) break;
        got += n;
    }
    size = got;  // a file that shrank meanwhile is what it now holds
    return true;
}

// The original readers decode into a 640 x 480 buffer as they always did;
// the picture is the part its header covers.
PictureRead read_original(const char* path, const PictureHeader& header, Picture& out, uint8_t* screen) {
    std::unique_ptr<uint8_t[]> scratch;
    if (!screen) {
        scratch.reset(new (std::nothrow) uint8_t[PICTURE_SIZE]());
        if (!scratch) return PictureRead::Unreadable;
        screen = scratch.get();
    }
    Picture picture;
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    if (!picture.allocate(width, height, true)) return PictureRead::Unreadable;
    Rgb palette[PALETTE_SIZE];
    const bool read = header.format == PictureFormat::Bmp ? load_bmp(path, palette, screen)
                                                           : load_pcx(path, palette, screen);
    if (!read) return PictureRead::NotOpened;
    std::copy(palette, palette + PALETTE_SIZE, picture.palette);
    picture.palette_size = PALETTE_SIZE;
    for (int y = 0; y < height; ++y)
        std::memcpy(&picture.pixels[size_t(y) * width], screen + y * PICTURE_WIDTH, size_t(width));
    out = std::move(picture);
    return PictureRead::Read;
}

}  // namespace

bool size_taken(uint64_t width, uint64_t height) {
    return width >= 1 && height >= 1 && width <= PICTURE_MAX_SIDE && height <= PICTURE_MAX_SIDE &&
           width * height <= PICTURE_MAX_PIXELS;
}

bool Picture::allocate(int w, int h, bool as_indexed) {
    pixels.reset();
    width = height = 0;
    indexed = as_indexed;
    const size_t bytes = size_t(w) * size_t(h) * (as_indexed ? 1 : 4);
    pixels.reset(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) return false;
    width = w, height = h;
    std::fill(palette, palette + PALETTE_SIZE, Rgb{0, 0, 0});
    palette_size = 0;
    std::fill(clear_entry, clear_entry + PALETTE_SIZE, uint8_t{0});
    return true;
}

PictureRead read_picture(const char* path, Picture& picture, uint8_t* original_screen) {
    std::FILE* file = open_picture_file(path);
    if (!file) return PictureRead::NotOpened;
    FileCloser closer{file};

    uint8_t head[sizeof PNG_SIGNATURE];
    const bool png = std::fread(head, 1, sizeof head, file) == sizeof head &&
                     std::memcmp(head, PNG_SIGNATURE, sizeof head) == 0;
    std::rewind(file);
    if (png) return read_png(file, picture) ? PictureRead::Read : PictureRead::Unreadable;

    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    if (!read_whole(file, data, size)) return PictureRead::Unreadable;
    PictureHeader header;
    if (!read_picture_header(data.get(), size, header)) return PictureRead::Unreadable;
    if (header.original_layout) return read_original(path, header, picture, original_screen);
    if (!size_taken(header.width, header.height)) return PictureRead::Unreadable;
    // The largest block a library will take is held to the bound every
    // watched decoder's blocks are.
    if (header.library_block > decoder_block_limit(header, size)) return PictureRead::Unreadable;
    return decode_with_library(header, data.get(), size, picture) ? PictureRead::Read : PictureRead::Unreadable;
}

void picture_piece(const Picture& picture, int x, int y, Rgb* piece, uint8_t* clear) {
    constexpr int PIECE = 16;
    for (int j = 0; j < PIECE; ++j)
        for (int i = 0; i < PIECE; ++i) {
            const int at = j * PIECE + i;
            const bool inside = picture.inside(x + j, y + i);
            piece[at] = inside ? picture.colour(x + j, y + i) : Rgb{0, 0, 0};
            clear[at] = !inside || picture.clear(x + j, y + i);
        }
}

}  // namespace colour
