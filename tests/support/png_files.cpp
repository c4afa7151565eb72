#include "support/png_files.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace png_files {

namespace {

void on_error(png_structp, png_const_charp message) {
    std::fprintf(stderr, "png_files: %s\n", message);
    std::abort();  // the tests' own files are always valid
}
void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flush(png_structp) {}

struct Header {
    int width, height, colour_type, depth;
    bool interlaced;
};

// rows: packed as the PNG stores them.
Bytes encode(const Header& h, std::vector<Bytes>& rows, const Bytes& palette, const Bytes& alphas,
             const png_color_16* key) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, h.width, h.height, h.depth, h.colour_type,
                 h.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours(palette.size() / 3);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    if (!colours.empty()) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    if (!alphas.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(alphas.data()), static_cast<int>(alphas.size()), nullptr);
    if (key) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(key));
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Packs samples of `depth` bits (below 8) most significant first.
Bytes pack(const uint8_t* samples, int count, int depth) {
    Bytes row((static_cast<size_t>(count) * depth + 7) / 8, 0);
    for (int k = 0; k < count; ++k) {
        const int bit = k * depth;
        row[bit / 8] |= static_cast<uint8_t>(samples[k] << (8 - depth - bit % 8));
    }
    return row;
}

}  // namespace

Bytes indexed_png(int width, int height, const Bytes& indices, const Bytes& palette, int depth, bool interlaced,
                  const Bytes& alphas) {
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &indices[static_cast<size_t>(y) * width];
        rows.push_back(depth == 8 ? Bytes(row, row + width) : pack(row, width, depth));
    }
    return encode({width, height, PNG_COLOR_TYPE_PALETTE, depth, interlaced}, rows, palette, alphas, nullptr);
}

Bytes rgba_png(int width, int height, const Bytes& rgba, Kind kind, const Options& o) {
    const bool grey = kind == Kind::Grey || kind == Kind::GreyAlpha;
    const bool alpha = kind == Kind::GreyAlpha || kind == Kind::Rgba;
    const int colour_type = grey ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                 : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    std::vector<Bytes> rows;
    for (int y = 0; y < height; ++y) {
        Bytes samples;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            if (grey) samples.push_back(p[0]);
            else samples.insert(samples.end(), p, p + 3);
            if (alpha) samples.push_back(p[3]);
        }
        if (o.depth == 16) {
            Bytes wide;
            for (uint8_t v : samples) wide.insert(wide.end(), {v, v});  // v * 257, big-endian
            rows.push_back(wide);
        } else if (o.depth < 8) {
            for (uint8_t& v : samples) v = static_cast<uint8_t>(v >> (8 - o.depth));
            rows.push_back(pack(samples.data(), width, o.depth));
        } else {
            rows.push_back(samples);
        }
    }
    png_color_16 key{};
    auto stored = [&](uint8_t v) {
        return static_cast<png_uint_16>(o.depth == 16 ? v * 257 : o.depth < 8 ? v >> (8 - o.depth) : v);
    };
    key.gray = stored(o.key[0]);
    key.red = stored(o.key[0]);
    key.green = stored(o.key[1]);
    key.blue = stored(o.key[2]);
    return encode({width, height, colour_type, o.depth, o.interlaced}, rows, {}, {}, o.colour_key ? &key : nullptr);
}

Bytes striped_grey_png(uint32_t width, uint32_t height) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append, flush);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    Bytes samples(width);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) samples[x] = (uint64_t(y) * width + x) % 3 == 0;
        Bytes row = pack(samples.data(), static_cast<int>(width), 1);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

uint8_t grey_seen(uint8_t value, int depth) {
    const int level = value >> (8 - depth);
    return static_cast<uint8_t>(level * 255 / ((1 << depth) - 1));
}

}  // namespace png_files
