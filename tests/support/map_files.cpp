#include "support/map_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/harness.h"

namespace maptest {

using tkrun::work_colour;
using tkrun::work_pixel;

const std::string PICTURE_SCRIPT = "/usr/bin/python3 '" TILESMITH_SOURCE_DIR "/tests/support/map_picture.py'";

std::string output_of(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

long number_after(const std::string& text, const std::string& word) {
    const size_t at = text.find(word + " ");
    return at == std::string::npos ? -1 : std::stol(text.substr(at + word.size() + 1));
}


Rgba viewed(const std::string& path) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    out.width = image.width, out.height = image.height;
    return out;
}

void expect_same_picture(const Rgba& picture, const Rgba& drawn, const std::string& what) {
    ASSERT_EQ(drawn.width, picture.width) << what;
    ASSERT_EQ(drawn.height, picture.height) << what;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        const bool clear = picture.pixels[i + 3] == 0;
        const bool same = clear ? drawn.pixels[i + 3] == 0
                                : std::equal(&picture.pixels[i], &picture.pixels[i] + 4, &drawn.pixels[i]);
        ASSERT_TRUE(same) << what << ": pixel (" << i / 4 % picture.width << ", " << i / 4 / picture.width << ")";
    }
}

MapFile read_map(const std::string& path) {
    const Bytes b = harness::read_file(path);
    MapFile m;
    if (b.size() < 24 || std::string(b.begin(), b.begin() + 13) != "tilesmith map") return m;
    m.width = b[18] | b[19] << 8, m.height = b[20] | b[21] << 8;
    for (size_t at = 24; at + 1 < b.size(); at += 2) m.cells.push_back(uint16_t(b[at] | b[at + 1] << 8));
    return m;
}

std::vector<long long> numbers_in(const std::string& text) {
    std::vector<long long> out;
    for (size_t at = 0; at < text.size();) {
        const size_t start = text.find_first_of("-0123456789", at);
        if (start == std::string::npos) break;
        size_t end = text.find_first_not_of("-0123456789", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(std::stoll(text.substr(start, end - start)));
        at = end;
    }
    return out;
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    if (a == std::string::npos) return "";
    const size_t b = text.find(to, a + from.size());
    return b == std::string::npos ? "" : text.substr(a + from.size(), b - a - from.size());
}

Bytes base64_decoded(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = bits << 6 | uint32_t(digits.find(c));
        if ((held += 6) >= 8) out.push_back(uint8_t(bits >> (held -= 8)));
    }
    return out;
}

std::vector<GodotCell> godot_cells_of(const std::string& scene) {
    const Bytes data = base64_decoded(between(scene, "tile_map_data = PackedByteArray(\"", "\")"));
    std::vector<GodotCell> cells;
    if (data.size() < 2 || data[0] != 0 || data[1] != 0 || (data.size() - 2) % 12 != 0) return cells;
    auto u16 = [&](size_t at) { return int(data[at] | data[at + 1] << 8); };
    for (size_t at = 2; at < data.size(); at += 12)
        cells.push_back({int16_t(u16(at)), int16_t(u16(at + 2)), u16(at + 4), u16(at + 6), u16(at + 8), u16(at + 10)});
    return cells;
}

Rgba godot_drawn(const std::vector<GodotCell>& cells, const Bytes& work, int columns, uint32_t width,
                 uint32_t height) {
    Rgba out{width, height, Bytes(size_t(width) * height * 4, 0)};
    for (const GodotCell& c : cells) {
        const int tile = c.atlas_y * columns + c.atlas_x;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int u = c.alternative & GODOT_FLIP_H ? 15 - x : x, v = c.alternative & GODOT_FLIP_V ? 15 - y : y;
                const int sx = c.alternative & GODOT_TRANSPOSE ? v : u, sy = c.alternative & GODOT_TRANSPOSE ? u : v;
                const uint8_t index = work_pixel(work, tile, sx, sy);
                uint8_t* p = &out.pixels[((size_t(c.y) * 16 + y) * width + size_t(c.x) * 16 + x) * 4];
                const state::Rgb colour = work_colour(work, index);
                p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue, p[3] = index == 0 ? 0 : 255;
            }
    }
    return out;
}

Rgba tiled_drawn(const std::string& dir, const std::string& tmx) {
    const std::string png = dir + "/tiled-drawn.png";
    const int status = std::system(("cd '" + dir + "' && QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing '" +
                                    tmx + "' '" + png + "' >/dev/null 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << "tmxrasterizer " << tmx;
    return viewed(png);
}

Bytes map_file(int width, int height, const std::vector<uint16_t>& cells) {
    Bytes b = {'t', 'i', 'l', 'e', 's', 'm', 'i', 't', 'h', ' ', 'm', 'a', 'p', '\r', '\n', 0x1A, 1, 0};
    b.reserve(b.size() + 6 + 2 * cells.size());
    const auto little16 = [&b](int v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    for (int v : {width, height, 0}) little16(v);
    for (uint16_t c : cells) little16(c);
    return b;
}

}  // namespace maptest
