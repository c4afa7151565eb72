#include "colour/png_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if TILESMITH_HAVE_PNG
#include <png.h>
#endif

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

#if TILESMITH_HAVE_PNG
namespace {

// libpng reports errors by longjmp back to the setjmp of the function that
// called it. Those functions hold only pointers and plain values, and the
// callbacks below hold nothing, so no destructor is skipped on the way; every
// C++ object lives in read_png, above them.
[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(out, 1, length, file) != length) png_error(png, "the file ends too early");
}

// No single allocation of the decoder needs more than this (a row of the
// widest picture at 16 bits per channel is 128 KB); a chunk that asks for
// more makes the picture unreadable before anything is taken for it.
png_voidp bounded_malloc(png_structp, png_alloc_size_t size) {
    return size > DECODER_ALLOCATION_MAX ? nullptr : std::malloc(size);
}
void plain_free(png_structp, png_voidp p) { std::free(p); }

struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Decoder() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

bool read_header(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// One byte per index, or 8-bit RGBA, in rows of row_bytes; *passes is 7 for
// an interlaced picture, else 1.
bool set_transforms(png_structp png, png_infop info, bool indexed, png_size_t row_bytes, int* passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (indexed) {
        if (depth < 8) png_set_packing(png);
    } else {
        if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_expand(png);  // grey below 8 bits to 8, a tRNS colour to alpha
        if (depth == 16) png_set_scale_16(png);
        if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "unexpected row layout");
    return true;
}

// Every row of every pass into the picture's own rows, where the passes of
// an interlaced picture meet; then the chunks after the pixels, to the end.
bool read_rows(png_structp png, int passes, uint32_t height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) png_read_row(png, rows[y], nullptr);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool read_png(std::FILE* file, Picture& out) {
    Decoder d;
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning, nullptr, bounded_malloc,
                                     plain_free);
    if (!d.png) return false;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return false;
    png_set_read_fn(d.png, file, read_bytes);
    png_set_user_limits(d.png, PICTURE_MAX_SIDE, PICTURE_MAX_SIDE);
    png_set_chunk_malloc_max(d.png, DECODER_ALLOCATION_MAX);
    if (!read_header(d.png, d.info)) return false;

    const uint32_t width = png_get_image_width(d.png, d.info);
    const uint32_t height = png_get_image_height(d.png, d.info);
    if (!size_taken(width, height)) return false;
    const bool indexed = png_get_color_type(d.png, d.info) == PNG_COLOR_TYPE_PALETTE;
    Picture picture;
    if (indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(d.png, d.info, &entries, &count) || count <= 0) return false;
        if (!picture.allocate(int(width), int(height), true)) return false;
        for (int i = 0; i < count && i < PALETTE_SIZE; ++i)
            picture.palette[i] = {entries[i].red, entries[i].green, entries[i].blue};
        picture.palette_size = std::min(count, PALETTE_SIZE);
        png_bytep alphas = nullptr;
        int alpha_count = 0;
        if (png_get_tRNS(d.png, d.info, &alphas, &alpha_count, nullptr) && alphas)
            for (int i = 0; i < std::clamp(alpha_count, 0, PALETTE_SIZE); ++i)
                picture.clear_entry[i] = alphas[i] < OPAQUE_FROM_ALPHA;
    } else if (!picture.allocate(int(width), int(height), false)) {
        return false;
    }
    const size_t row_bytes = size_t(width) * (indexed ? 1 : 4);
    int passes = 1;
    if (!set_transforms(d.png, d.info, indexed, row_bytes, &passes)) return false;
    std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[height]);
    if (!rows) return false;
    for (uint32_t y = 0; y < height; ++y) rows[y] = picture.pixels.get() + size_t(y) * row_bytes;
    if (!read_rows(d.png, passes, height, rows.get())) return false;

    // The whole file read: only now does the caller's picture change.
    out = std::move(picture);
    return true;
}
#else
bool read_png(std::FILE*, Picture&) { return false; }
#endif

}  // namespace colour
