#include "colour/png_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "colour/display_palette.h"

#if TILESMITH_HAVE_PNG
#include <png.h>
#endif

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};

struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

#if TILESMITH_HAVE_PNG
// libpng reports errors by longjmp back to the setjmp of the function that
// called it. Those functions hold only pointers and plain values, and the
// callbacks below hold nothing, so no destructor is skipped on the way; every
// C++ object lives in load_png, above them.
[[noreturn]] void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(out, 1, length, file) != length) png_error(png, "the file ends too early");
}

// No single allocation of the decoder needs more than this (a row of the
// widest picture at 16 bits per channel is 128 KB); a chunk that asks for
// more makes the picture unreadable before anything is taken for it.
constexpr png_alloc_size_t MAX_DECODER_ALLOCATION = 8u << 20;

png_voidp bounded_malloc(png_structp, png_alloc_size_t size) {
    return size > MAX_DECODER_ALLOCATION ? nullptr : std::malloc(size);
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

// Every row of every pass: rows 0 to kept - 1 into their own buffers, where
// the passes of an interlaced picture meet, the others into one scratch row.
// Then the chunks after the pixels, to the end of the file.
bool read_rows(png_structp png, int passes, uint32_t height, uint32_t kept, png_bytepp rows, png_bytep scratch) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < height; ++y) png_read_row(png, y < kept ? rows[y] : scratch, nullptr);
    png_read_end(png, nullptr);
    return true;
}

PngRead decode(std::FILE* file, Rgb clear_shown_as, Rgb* picture_palette, uint8_t* destination,
               PictureColours& colours) {
    Decoder d;
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning, nullptr, bounded_malloc,
                                     plain_free);
    if (!d.png) return PngRead::Unreadable;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return PngRead::Unreadable;
    png_set_read_fn(d.png, file, read_bytes);
    png_set_user_limits(d.png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    png_set_chunk_malloc_max(d.png, MAX_DECODER_ALLOCATION);
    if (!read_header(d.png, d.info)) return PngRead::Unreadable;

    const uint32_t width = png_get_image_width(d.png, d.info);
    const uint32_t height = png_get_image_height(d.png, d.info);
    if (width == 0 || height == 0 || uint64_t(width) * height > PNG_MAX_PIXELS) return PngRead::Unreadable;
    const bool indexed = png_get_color_type(d.png, d.info) == PNG_COLOR_TYPE_PALETTE;
    Rgb plte[PALETTE_SIZE] = {};
    uint8_t alpha[PALETTE_SIZE];
    std::fill(alpha, alpha + PALETTE_SIZE, uint8_t{255});
    if (indexed) {
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(d.png, d.info, &entries, &count) || count <= 0) return PngRead::Unreadable;
        for (int i = 0; i < count && i < PALETTE_SIZE; ++i) plte[i] = {entries[i].red, entries[i].green, entries[i].blue};
        png_bytep alphas = nullptr;
        int alpha_count = 0;
        if (png_get_tRNS(d.png, d.info, &alphas, &alpha_count, nullptr) && alphas)
            std::copy(alphas, alphas + std::clamp(alpha_count, 0, PALETTE_SIZE), alpha);
    }
    const size_t channels = indexed ? 1 : 4;
    const size_t row_bytes = size_t(width) * channels;
    int passes = 1;
    if (!set_transforms(d.png, d.info, indexed, row_bytes, &passes)) return PngRead::Unreadable;

    const int kept_width = static_cast<int>(std::min<uint32_t>(width, PICTURE_WIDTH));
    const int kept_height = static_cast<int>(std::min<uint32_t>(height, PICTURE_HEIGHT));
    std::vector<uint8_t> kept(size_t(kept_height) * row_bytes);
    std::vector<uint8_t> scratch(row_bytes);
    std::vector<png_bytep> rows(static_cast<size_t>(kept_height));
    for (int y = 0; y < kept_height; ++y) rows[y] = kept.data() + size_t(y) * row_bytes;
    if (!read_rows(d.png, passes, height, static_cast<uint32_t>(kept_height), rows.data(), scratch.data()))
        return PngRead::Unreadable;

    // The whole file read: only now does anything of the caller's change.
    if (indexed) {
        std::copy(plte, plte + PALETTE_SIZE, picture_palette);
        for (int y = 0; y < kept_height; ++y) {
            for (int x = 0; x < kept_width; ++x) {
                const uint8_t index = kept[size_t(y) * row_bytes + x];
                const int at = y * PICTURE_WIDTH + x;
                destination[at] = index;
                colours.rgb[at] = plte[index];
                colours.clear[at] = alpha[index] == 0;
            }
        }
    } else {
        std::vector<Rgb> shown(size_t(kept_width) * kept_height);
        for (int y = 0; y < kept_height; ++y) {
            for (int x = 0; x < kept_width; ++x) {
                const uint8_t* p = &kept[size_t(y) * row_bytes + size_t(x) * 4];
                const Rgb colour{p[0], p[1], p[2]};
                shown[size_t(y) * kept_width + x] = p[3] == 0 ? clear_shown_as : colour;
                colours.rgb[y * PICTURE_WIDTH + x] = colour;
                colours.clear[y * PICTURE_WIDTH + x] = p[3] == 0;
            }
        }
        if (!make_display_palette(shown.data(), kept_width, kept_height, picture_palette, destination))
            return PngRead::Unreadable;
    }
    colours.width = kept_width;
    colours.height = kept_height;
    return PngRead::Read;
}
#else
PngRead decode(std::FILE*, Rgb, Rgb*, uint8_t*, PictureColours&) { return PngRead::Unreadable; }
#endif

}  // namespace

bool is_png_file(const char* name) {
    std::FILE* file = open_picture_file(name);
    if (!file) return false;
    FileCloser closer{file};
    uint8_t head[sizeof PNG_SIGNATURE];
    return std::fread(head, 1, sizeof head, file) == sizeof head && std::memcmp(head, PNG_SIGNATURE, sizeof head) == 0;
}

PngRead load_png(const char* name, Rgb clear_shown_as, Rgb* picture_palette, uint8_t* destination,
                 PictureColours& colours) {
    std::FILE* file = open_picture_file(name);
    if (!file) return PngRead::NotOpened;
    FileCloser closer{file};
    return decode(file, clear_shown_as, picture_palette, destination, colours);
}

void take_piece(const PictureColours& colours, const Rgb* picture_palette, const uint8_t* buffer, int x, int y,
                Rgb* piece, uint8_t* clear) {
    constexpr int PIECE = 16;
    for (int i = 0; i < PIECE; ++i) {
        for (int j = 0; j < PIECE; ++j) {
            const int at = (y + i) * PICTURE_WIDTH + x + j;
            const bool true_colour = x + j < colours.width && y + i < colours.height;
            piece[j * PIECE + i] = true_colour ? colours.rgb[at] : picture_palette[buffer[at]];
            clear[j * PIECE + i] = true_colour ? colours.clear[at] : 0;
        }
    }
}

}  // namespace colour
