#include "tilekit/png_sheet.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "tilekit/refusal.h"

// libpng reports errors by longjmp. The functions that call setjmp hold only
// pointers and plain values that do not change after it; every C++ object
// lives in the callers, so nothing is skipped on the way back.

namespace tilekit {

namespace {

struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t at;
    char message[256];
};

void on_error(png_structp png, png_const_charp message) {
    auto* source = static_cast<ReadSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

Refusal invalid(const ReadSource& source, const std::string& name) {
    return Refusal(name + ": not a valid PNG (" + source.message + ")");
}

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "file ends too early");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

// No single allocation of the decoder needs more than this (a row of the widest
// sheet at 16 bits per channel is 512 KB); a chunk that announces more is
// refused before anything is taken for it.
constexpr png_alloc_size_t MAX_DECODER_ALLOCATION = 4u << 20;

png_voidp bounded_malloc(png_structp, png_alloc_size_t size) {
    return size > MAX_DECODER_ALLOCATION ? nullptr : std::malloc(size);
}

void plain_free(png_structp, png_voidp p) { std::free(p); }

struct ReadGuard {
    png_structp png = nullptr;
    png_infop info = nullptr, end = nullptr;
    ~ReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, end ? &end : nullptr); }
};

bool read_header(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    return true;
}

// Sets the transforms to one byte per index or to RGBA8, and checks that the
// rows come out as long as expected.
bool set_transforms(png_structp png, png_infop info, bool indexed, png_size_t expected_row_bytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (indexed) {
        if (depth < 8) png_set_packing(png);
    } else {
        if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        png_set_expand(png);
        if (depth == 16) png_set_scale_16(png);
        if (!(colour_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != expected_row_bytes) png_error(png, "unexpected row layout");
    return true;
}

bool read_rows(png_structp png, png_bytepp rows, uint32_t count) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_rows(png, rows, nullptr, count);
    return true;
}

bool read_image(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

bool read_end(png_structp png, png_infop end) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_end(png, end);
    return true;
}

bool read_pixels(png_structp png, png_infop end, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, end);
    return true;
}

long tile_count_text(png_structp png, png_infop info) {
    png_textp texts = nullptr;
    const int n = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < n; ++i) {
        if (!texts[i].key || std::strcmp(texts[i].key, TILE_COUNT_KEY) != 0 || !texts[i].text) continue;
        const char* t = texts[i].text;
        long value = 0;
        int digits = 0;
        for (; *t >= '0' && *t <= '9' && digits < 7; ++t, ++digits) value = value * 10 + (*t - '0');
        if (digits == 0 || *t != 0) return -1;
        return value;
    }
    return -1;
}

// The decoder over the file's bytes, its header read: what both decodings
// share.
void open_decoder(ReadGuard& guard, ReadSource& source, const std::string& name) {
    if (source.size < 8 || png_sig_cmp(source.data, 0, 8) != 0) refuse(name + ": not a PNG file");
    guard.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, on_error, on_warning, nullptr,
                                         bounded_malloc, plain_free);
    if (!guard.png) refuse(name + ": out of memory");
    guard.info = png_create_info_struct(guard.png);
    guard.end = png_create_info_struct(guard.png);
    if (!guard.info || !guard.end) refuse(name + ": out of memory");
    png_set_read_fn(guard.png, &source, read_bytes);
    // The size is checked by the caller, with a message of its own.
    png_set_user_limits(guard.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(guard.png, MAX_DECODER_ALLOCATION);
    // Ancillary chunks with a bad CRC are skipped, as viewers do.
    png_set_crc_action(guard.png, PNG_CRC_DEFAULT, PNG_CRC_QUIET_USE);
    if (!read_header(guard.png, guard.info)) throw invalid(source, name);
}

// The sheet's size and kind from its header, its palette with its alphas.
Sheet sheet_kind(const ReadGuard& guard, const std::string& name) {
    Sheet sheet;
    sheet.width = png_get_image_width(guard.png, guard.info);
    sheet.height = png_get_image_height(guard.png, guard.info);
    sheet.indexed = png_get_color_type(guard.png, guard.info) == PNG_COLOR_TYPE_PALETTE;
    if (!sheet.indexed) return sheet;
    png_colorp colours = nullptr;
    int count = 0;
    if (!png_get_PLTE(guard.png, guard.info, &colours, &count) || count <= 0)
        refuse(name + ": indexed PNG without a palette");
    for (int i = 0; i < count && i < 256; ++i) sheet.plte.push_back({colours[i].red, colours[i].green, colours[i].blue});
    sheet.plte_alpha.assign(sheet.plte.size(), 255);
    png_bytep alphas = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(guard.png, guard.info, &alphas, &alpha_count, nullptr) && alphas)
        for (int i = 0; i < alpha_count && i < int(sheet.plte_alpha.size()); ++i) sheet.plte_alpha[i] = alphas[i];
    return sheet;
}

}  // namespace

bool Sheet::transparent(uint32_t x, uint32_t y) const {
    const size_t at = size_t(y) * width + x;
    // As the editor's pictures: alpha below 128 is transparent.
    if (!indexed) return rgba[at * 4 + 3] < 128;
    const uint8_t index = indices[at];
    return index < plte_alpha.size() && plte_alpha[index] < 128;
}

Sheet decode_png(const uint8_t* data, size_t size, const std::string& name, const SizeCheck& check) {
    ReadSource source{data, size, 0, {}};
    ReadGuard guard;
    open_decoder(guard, source, name);
    auto failed = [&] { return invalid(source, name); };

    Sheet sheet = sheet_kind(guard, name);
    if (sheet.width == 0 || sheet.height == 0 || sheet.width > MAX_SHEET_SIDE || sheet.height > MAX_SHEET_SIDE ||
        uint64_t(sheet.width) * sheet.height > MAX_SHEET_PIXELS)
        refuse(name + ": " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
               " pixels is too large for a tileset sheet");
    check(sheet.width, sheet.height);

    const size_t channels = sheet.indexed ? 1 : 4;
    if (!set_transforms(guard.png, guard.info, sheet.indexed, sheet.width * channels)) throw failed();
    std::vector<uint8_t>& pixels = sheet.indexed ? sheet.indices : sheet.rgba;
    pixels.assign(size_t(sheet.width) * sheet.height * channels, 0);
    std::vector<png_bytep> rows(sheet.height);
    for (uint32_t y = 0; y < sheet.height; ++y) rows[y] = pixels.data() + size_t(y) * sheet.width * channels;
    if (!read_pixels(guard.png, guard.end, rows.data())) throw failed();

    sheet.tile_count_note = tile_count_text(guard.png, guard.info);
    if (sheet.tile_count_note < 0) sheet.tile_count_note = tile_count_text(guard.png, guard.end);
    return sheet;
}

void decode_png_bands(const uint8_t* data, size_t size, const std::string& name, uint32_t band_rows,
                      const BandStart& start, const Band& band) {
    ReadSource source{data, size, 0, {}};
    ReadGuard guard;
    open_decoder(guard, source, name);
    const Sheet kind = sheet_kind(guard, name);
    start(kind);
    const size_t row_bytes = size_t(kind.width) * (kind.indexed ? 1 : 4);
    if (!set_transforms(guard.png, guard.info, kind.indexed, row_bytes)) throw invalid(source, name);
    const uint32_t bands = kind.height / band_rows;
    if (png_get_interlace_type(guard.png, guard.info) == PNG_INTERLACE_NONE) {
        // Each band straight into one buffer, as libpng gives the rows.
        std::vector<uint8_t> rows(row_bytes * band_rows);
        std::vector<png_bytep> pointers(band_rows);
        for (uint32_t r = 0; r < band_rows; ++r) pointers[r] = rows.data() + r * row_bytes;
        for (uint32_t b = 0; b < bands; ++b) {
            if (!read_rows(guard.png, pointers.data(), band_rows)) throw invalid(source, name);
            band(rows.data(), row_bytes);
        }
    } else {
        if (uint64_t(kind.width) * kind.height > MAX_INTERLACED_PIXELS)
            refuse(name + ": an interlaced PNG of " + std::to_string(kind.width) + " x " +
                   std::to_string(kind.height) + " pixels is more than " + std::to_string(MAX_INTERLACED_PIXELS) +
                   " pixels, which is decoded whole; save it without interlacing");
        std::vector<uint8_t> whole(row_bytes * kind.height);
        std::vector<png_bytep> pointers(kind.height);
        for (uint32_t y = 0; y < kind.height; ++y) pointers[y] = whole.data() + y * row_bytes;
        if (!read_image(guard.png, pointers.data())) throw invalid(source, name);
        for (uint32_t b = 0; b < bands; ++b) band(whole.data() + size_t(b) * band_rows * row_bytes, row_bytes);
    }
    if (!read_end(guard.png, guard.end)) throw invalid(source, name);
}

namespace {

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flush_nothing(png_structp) {}

struct WriteGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteGuard() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool write_all(png_structp png, png_infop info, uint32_t width, uint32_t height, png_colorp colours,
               png_bytep alphas, int alpha_count, png_textp texts, int text_count, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    if (alpha_count > 0) png_set_tRNS(png, info, alphas, alpha_count, nullptr);
    png_set_text(png, info, texts, text_count);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> encode_indexed_png(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                        const state::Rgb* palette, int tile_count, int transparent_index) {
    std::vector<uint8_t> out;
    ReadSource errors{nullptr, 0, 0, {}};
    WriteGuard guard;
    guard.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, on_error, on_warning);
    if (!guard.png) refuse("out of memory");
    guard.info = png_create_info_struct(guard.png);
    if (!guard.info) refuse("out of memory");
    png_set_write_fn(guard.png, &out, append_bytes, flush_nothing);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {palette[i].red, palette[i].green, palette[i].blue};
    png_byte alphas[256];
    const int alpha_count = transparent_index >= 0 && transparent_index < 256 ? transparent_index + 1 : 0;
    std::memset(alphas, 255, sizeof alphas);
    if (alpha_count > 0) alphas[transparent_index] = 0;
    std::string count = std::to_string(tile_count);
    char key[] = "Tile count";
    char software_key[] = "Software";
    char software[] = "tilekit";
    png_text texts[2] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = key;
    texts[0].text = count.data();
    texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[1].key = software_key;
    texts[1].text = software;
    std::vector<png_bytep> rows(height);
    std::vector<uint8_t> copy = indices;  // libpng wants writable rows
    for (uint32_t y = 0; y < height; ++y) rows[y] = copy.data() + size_t(y) * width;
    if (!write_all(guard.png, guard.info, width, height, colours, alphas, alpha_count, texts, 2, rows.data()))
        refuse(std::string("cannot encode the PNG: ") + errors.message);
    return out;
}

}  // namespace tilekit
