// PNG files of frames, for golden images, screenshots and pictures of texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image {

struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;        // width * height indices
    std::vector<uint8_t> palette;       // 256 x (r, g, b), 8-bit
};

// From 6-bit DAC values (as the scripted binding holds them) to 8-bit
// components, as the window shows them.
std::vector<uint8_t> palette_from_dac(const uint8_t (*dac)[3]);

// Writes an indexed (colour type 3) PNG; scale > 1 enlarges each pixel.
bool write_png(const std::string& path, const Indexed& img, int scale = 1);
// Reads an indexed PNG written by write_png (scale 1); false when unreadable.
bool read_png(const std::string& path, Indexed& img);

}  // namespace image
