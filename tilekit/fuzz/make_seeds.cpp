// Writes a seed corpus for png_import_fuzz and split_fuzz: small sheets of
// every PNG colour type and depth the import meets, each behind the fuzzer's
// first byte, and a picture of one cell repeated flipped and turned.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Seed {
    const char* name;
    int colour_type, depth, width, height;
    bool interlaced, transparency, count_text;
};

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

bool encode(const Seed& s, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int entries = s.colour_type == PNG_COLOR_TYPE_PALETTE ? 1 << (s.depth < 8 ? s.depth : 8) : 0;
    if (entries) {
        png_color colours[256];
        png_byte alphas[256];
        for (int i = 0; i < entries; ++i) {
            colours[i] = {png_byte(i * 37), png_byte(i * 11), png_byte(255 - i)};
            alphas[i] = png_byte(i == entries - 1 ? 0 : 255);
        }
        png_set_PLTE(png, info, colours, entries);
        if (s.transparency) png_set_tRNS(png, info, alphas, entries, nullptr);
    } else if (s.transparency && !(s.colour_type & PNG_COLOR_MASK_ALPHA)) {
        png_color_16 key = {};
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (s.count_text) {
        char key[] = "Tile count", text[] = "2";
        png_text t = {};
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        t.key = key;
        t.text = text;
        png_set_text(png, info, &t, 1);
    }
    png_write_info(png, info);
    const size_t row_bytes = png_get_rowbytes(png, info);
    image.resize(row_bytes * s.height);
    for (size_t i = 0; i < image.size(); ++i) image[i] = png_byte((i * 2654435761u) >> 13);
    if (std::string(s.name) == "flipped") {
        // Cell 0, then it flipped left to right, transposed, and as it is;
        // indices below 132, which split keeps.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const png_byte v = image[y * row_bytes + x] %= 131;
                image[y * row_bytes + 16 + (15 - x)] = v;
                image[x * row_bytes + 32 + y] = v;
                image[y * row_bytes + 48 + x] = v;
            }
    }
    rows.resize(s.height);
    for (int y = 0; y < s.height; ++y) rows[y] = image.data() + y * row_bytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIRECTORY\n");
        return 2;
    }
    const Seed seeds[] = {
        {"rgb", PNG_COLOR_TYPE_RGB, 8, 32, 16, false, false, false},
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, 16, 32, false, false, false},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, 16, 16, false, true, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, 16, 16, false, true, false},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2, 32, 16, true, false, false},
        {"greyalpha", PNG_COLOR_TYPE_GRAY_ALPHA, 16, 16, 16, false, false, false},
        {"indexed", PNG_COLOR_TYPE_PALETTE, 8, 48, 16, false, true, true},
        {"indexed4", PNG_COLOR_TYPE_PALETTE, 4, 16, 32, true, true, false},
        {"indexed1", PNG_COLOR_TYPE_PALETTE, 1, 16, 16, false, false, false},
        {"spaced", PNG_COLOR_TYPE_PALETTE, 8, 35, 18, false, false, false},
        {"flipped", PNG_COLOR_TYPE_PALETTE, 8, 64, 16, false, false, false},
    };
    int layout = 0;
    for (const Seed& s : seeds) {
        // spaced: spacing and margin 1 for the import; flipped: --flips.
        const std::string name = s.name;
        std::vector<uint8_t> out{uint8_t(name == "spaced" ? 0x01 | (0x01 << 2) : name == "flipped" ? 0x01 : 0)};
        if (!encode(s, out)) return 1;
        const std::string path = std::string(argv[1]) + "/" + s.name + ".seed";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) return 1;
        ++layout;
    }
    return 0;
}
