#include "tilekit/picture_bands.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "colour/pictures.h"
#include "tilekit/refusal.h"

// libpng reports errors by longjmp. The functions that call setjmp hold only
// pointers and plain values; every C++ object lives in their callers, so
// nothing is skipped on the way back.

namespace tilekit {

namespace {

struct Source {
    std::FILE* file;
    char message[256];
};

void on_error(png_structp png, png_const_charp message) {
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (std::fread(out, 1, length, source->file) != length) png_error(png, "the file ends too early");
}

// No single allocation of the decoder needs more than this (a row of the
// widest picture at 16 bits per channel is 128 KB).
constexpr png_alloc_size_t MAX_DECODER_ALLOCATION = 4u << 20;
png_voidp bounded_malloc(png_structp, png_alloc_size_t size) {
    return size > MAX_DECODER_ALLOCATION ? nullptr : std::malloc(size);
}
void plain_free(png_structp, png_voidp p) { std::free(p); }

struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

struct FileCloser {
    std::FILE* file;
    ~FileCloser() { std::fclose(file); }
};

bool read_header(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// One byte an index, or RGBA8; *passes is 7 for an interlaced picture.
bool set_transforms(png_structp png, png_infop info, bool indexed, png_size_t row_bytes, int* passes) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (indexed) {
        if (depth < 8) png_set_packing(png);
    } else {
        if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        png_set_expand(png);
        if (depth == 16) png_set_scale_16(png);
        if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "unexpected row layout");
    return true;
}

bool read_rows(png_structp png, png_bytepp rows, uint32_t count) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_rows(png, rows, nullptr, count);
    return true;
}

bool read_end(png_structp png) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, nullptr);
    return true;
}

PictureKind png_kind(png_structp png, png_infop info) {
    PictureKind kind;
    kind.width = png_get_image_width(png, info);
    kind.height = png_get_image_height(png, info);
    kind.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (!kind.indexed) return kind;
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count && i < 256; ++i) kind.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    kind.alpha.assign(kind.palette.size(), 255);
    png_bytep alphas = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info, &alphas, &alpha_count, nullptr) && alphas)
        for (int i = 0; i < alpha_count && i < int(kind.alpha.size()); ++i) kind.alpha[i] = alphas[i];
    return kind;
}

void read_png(std::FILE* file, const std::string& path, const PictureStart& start, const PictureBand& band) {
    Source source{file, {}};
    Decoder d;
    d.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, on_error, on_warning, nullptr, bounded_malloc,
                                     plain_free);
    if (!d.png) refuse(path + ": out of memory");
    d.info = png_create_info_struct(d.png);
    if (!d.info) refuse(path + ": out of memory");
    png_set_read_fn(d.png, &source, read_bytes);
    // The size is judged by the caller, with a message of its own.
    png_set_user_limits(d.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(d.png, MAX_DECODER_ALLOCATION);
    png_set_crc_action(d.png, PNG_CRC_DEFAULT, PNG_CRC_QUIET_USE);
    auto failed = [&] { return Refusal(path + ": not a valid PNG (" + source.message + ")"); };
    if (!read_header(d.png, d.info)) throw failed();

    const PictureKind kind = png_kind(d.png, d.info);
    if (kind.indexed && kind.palette.empty()) refuse(path + ": indexed PNG without a palette");
    start(kind);
    const size_t row_bytes = size_t(kind.width) * kind.pixel_bytes();
    int passes = 1;
    if (!set_transforms(d.png, d.info, kind.indexed, row_bytes, &passes)) throw failed();
    const uint32_t bands = kind.height / BAND_ROWS;
    if (passes == 1) {
        // Each band straight into one buffer of 16 rows, as libpng gives them.
        std::vector<uint8_t> rows(row_bytes * BAND_ROWS);
        png_bytep pointers[BAND_ROWS];
        for (uint32_t r = 0; r < BAND_ROWS; ++r) pointers[r] = rows.data() + r * row_bytes;
        for (uint32_t b = 0; b < bands; ++b) {
            if (!read_rows(d.png, pointers, BAND_ROWS)) throw failed();
            band(rows.data(), row_bytes);
        }
    } else {
        if (uint64_t(kind.width) * kind.height > INTERLACED_PIXELS)
            refuse(path + ": an interlaced PNG of " + std::to_string(kind.width) + " x " + std::to_string(kind.height) +
                   " pixels is more than " + std::to_string(INTERLACED_PIXELS) +
                   " pixels, which is decoded whole; save it without interlacing");
        std::vector<uint8_t> whole(row_bytes * kind.height);
        std::vector<png_bytep> pointers(kind.height);
        for (uint32_t y = 0; y < kind.height; ++y) pointers[y] = whole.data() + y * row_bytes;
        for (int pass = 0; pass < passes; ++pass)
            if (!read_rows(d.png, pointers.data(), kind.height)) throw failed();
        for (uint32_t b = 0; b < bands; ++b) band(whole.data() + size_t(b) * BAND_ROWS * row_bytes, row_bytes);
    }
    if (!read_end(d.png)) throw failed();
}

bool has_extension(const std::string& path, const char* extension) {
    const size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != extension[i]) return false;
    }
    return true;
}

// As the picture import reads them: 640 x 480 indices and the file's 256
// colours, whatever the file's header says.
void read_screen_picture(const std::string& path, colour::PictureReader reader, const PictureStart& start,
                         const PictureBand& band) {
    PictureKind kind;
    kind.width = colour::PICTURE_WIDTH;
    kind.height = colour::PICTURE_HEIGHT;
    kind.indexed = true;
    kind.palette.resize(state::PALETTE_SIZE);
    kind.alpha.assign(state::PALETTE_SIZE, 255);
    const auto pixels = std::make_unique<uint8_t[]>(colour::PICTURE_SIZE);
    if (!reader(path.c_str(), kind.palette.data(), pixels.get())) refuse(path + ": cannot open it as a picture");
    start(kind);
    for (uint32_t b = 0; b < kind.height / BAND_ROWS; ++b)
        band(pixels.get() + size_t(b) * BAND_ROWS * colour::PICTURE_WIDTH, colour::PICTURE_WIDTH);
}

}  // namespace

void read_picture_bands(const std::string& path, const PictureStart& start, const PictureBand& band) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) refuse(path + ": cannot open: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) refuse(path + ": not a regular file");
    std::FILE* file = colour::open_picture_file(path.c_str());
    if (!file) refuse(path + ": cannot open: " + std::strerror(errno));
    FileCloser closer{file};
    uint8_t head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (got == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0) {
        std::rewind(file);
        read_png(file, path, start, band);
        return;
    }
    if (has_extension(path, ".pcx")) return read_screen_picture(path, colour::load_pcx, start, band);
    if (has_extension(path, ".bmp")) return read_screen_picture(path, colour::load_bmp, start, band);
    refuse(path + ": not a PNG, PCX or BMP picture");
}

}  // namespace tilekit
