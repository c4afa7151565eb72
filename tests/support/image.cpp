/*
 * Converts display palettes and stores 256-colour images as PNG files. Pixels stay palette indices
 * in both directions, next to a palette of 768 bytes, so two entries of equal colour remain
 * distinct after a round trip. Failures are reported as false, whether they come from opening the
 * file or from libpng.
 */
#include "support/image.h"

#include <png.h>

#include <cstdio>

namespace image {

std::vector<uint8_t> palette_from_dac(const uint8_t (*dac)[3]) {
    std::vector<uint8_t> pal(768);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c) {
            const uint8_t v = dac[i][c] & 0x3F;
            // Widens six bits to eight by repeating the top two bits at the bottom, so the range
            // is filled: 0 stays 0, 32 becomes 130 and 63 becomes 255, where a plain shift would
            // stop at 252.
            pal[i * 3 + c] = static_cast<uint8_t>((v << 2) | (v >> 4));
        }
    return pal;
}

bool write_png(const std::string& path, const Indexed& img, int scale) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error inside libpng jumps back to this setjmp with a nonzero value and takes the clean-up
    // path. Testing info first keeps png_jmpbuf from being used on a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    const int w = img.width * scale, h = img.height * scale;
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {img.palette[i * 3], img.palette[i * 3 + 1], img.palette[i * 3 + 2]};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    std::vector<uint8_t> row(w);
    for (int y = 0; y < h; ++y) {
        // Integer division repeats each source pixel `scale` times both ways: at scale 2, output
        // columns 4 and 5 both read source column 2.
        for (int x = 0; x < w; ++x) row[x] = img.pixels[(y / scale) * img.width + x / scale];
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

bool read_png(const std::string& path, Indexed& img) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // Other PNG formats are refused rather than converted, and img is then left as it was.
    bool ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
              png_get_bit_depth(png, info) == 8;
    if (ok) {
        img.width = static_cast<int>(png_get_image_width(png, info));
        img.height = static_cast<int>(png_get_image_height(png, info));
        img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
        // A PNG palette may have fewer than 256 colours; the entries it lacks stay black.
        img.palette.assign(768, 0);
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        for (int i = 0; i < count && i < 256; ++i) {
            img.palette[i * 3] = colours[i].red;
            img.palette[i * 3 + 1] = colours[i].green;
            img.palette[i * 3 + 2] = colours[i].blue;
        }
        for (int y = 0; y < img.height; ++y) png_read_row(png, img.pixels.data() + y * img.width, nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

}  // namespace image
