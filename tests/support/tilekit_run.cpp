#include "support/tilekit_run.h"

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/harness.h"

namespace tkrun {

namespace fs = std::filesystem;

const std::string STAND_PAL = TILESMITH_BUILD_DIR "/STAND.PAL";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Outcome tilekit(const std::string& dir, const std::string& args, const std::string& before) {
    const std::string out = dir + "/../tilekit.out", err = dir + "/../tilekit.err";
    const std::string command = "cd '" + dir + "' && " + before + " '" TILESMITH_BUILD_DIR "/tilekit' " + args +
                                " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

std::string fresh_dir() { return fs::path(harness::temp_path("x")).parent_path().string(); }

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes make_work(int tiles, uint32_t seed, int colours_below) {
    Bytes w(438 + 256 * size_t(tiles), 0);
    std::memcpy(w.data(), "Brickadoon 1.0 Files", 21);
    w[40] = uint8_t(tiles);
    w[41] = uint8_t(tiles >> 8);
    uint32_t s = seed;
    auto next = [&] { return s = s * 1664525u + 1013904223u, s >> 8; };
    for (int i = 42; i < 438; ++i) w[i] = uint8_t(next());
    for (size_t i = 438; i < w.size(); ++i) w[i] = uint8_t(next() % colours_below);
    return w;
}

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

Bytes encode_rgba(uint32_t width, uint32_t height, const Bytes& rgba, bool with_alpha) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<Bytes> rows(height);
    std::vector<png_bytep> row_pointers(height);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    png_set_IHDR(png, info, width, height, 8, with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = with_alpha ? 4 : 3;
    for (uint32_t y = 0; y < height; ++y) {
        rows[y].resize(size_t(width) * channels);
        for (uint32_t x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) rows[y][x * channels + c] = rgba[(size_t(y) * width + x) * 4 + c];
        row_pointers[y] = rows[y].data();
    }
    png_write_image(png, row_pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool decode(const std::string& path, Image& img) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    img.width = png_get_image_width(png, info);
    img.height = png_get_image_height(png, info);
    img.colour_type = png_get_color_type(png, info);
    png_colorp colours;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count))
        for (int i = 0; i < count; ++i) img.palette.insert(img.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    png_bytep alphas = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info, &alphas, &alpha_count, nullptr)) {
        img.has_trns = true;
        img.trns.assign(alphas, alphas + alpha_count);
    }
    png_textp texts;
    const int n = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < n; ++i)
        if (std::strcmp(texts[i].key, "Tile count") == 0) img.tile_count = texts[i].text;
    img.pixels.resize(png_get_rowbytes(png, info) * img.height);
    rows.resize(img.height);
    for (uint32_t y = 0; y < img.height; ++y) rows[y] = img.pixels.data() + y * png_get_rowbytes(png, info);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

Bytes viewer_rgba(const std::string& path, uint32_t* width, uint32_t* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return {};
    if (width) *width = image.width;
    if (height) *height = image.height;
    return rgba;
}

}  // namespace tkrun
