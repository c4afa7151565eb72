// Writes the project's icon (platform/sdl/icon.h) as PNG files, one per size:
//     make_icon DIR SIZE...     e.g. make_icon icons 16 32 48
// gives DIR/16x16/tilesmith.png and so on. Every size must be a multiple
// of 16, so that each pixel of the tile stays a sharp square.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/icon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon DIR SIZE...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < platform::ICON_TILE_SIZE || size % platform::ICON_TILE_SIZE != 0) {
            std::fprintf(stderr, "make_icon: %s is not a multiple of %d\n", argv[i], platform::ICON_TILE_SIZE);
            return 2;
        }
        std::vector<uint8_t> pixels(size_t(size) * size * 4);
        platform::icon_rgba(size / platform::ICON_TILE_SIZE, pixels.data());
        const std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i];
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/tilesmith.png";
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(size);
        image.height = png_uint_32(size);
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), size * 4, nullptr)) {
            std::fprintf(stderr, "make_icon: %s: %s\n", path.c_str(), image.message);
            return 1;
        }
    }
    return 0;
}
