// A screenshot as `import -window root -depth 8 shot.ppm` writes it: binary
// PPM, 8-bit red, green and blue per pixel.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

inline bool read_screenshot(const char* path, Screenshot& img) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> img.width >> img.height >> max;
    if (!in || magic != "P6" || max != 255 || img.width <= 0 || img.height <= 0) return false;
    in.get();
    img.rgb.resize(static_cast<size_t>(img.width) * img.height * 3);
    in.read(reinterpret_cast<char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
    return static_cast<size_t>(in.gcount()) == img.rgb.size();
}
