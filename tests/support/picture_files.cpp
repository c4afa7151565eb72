#include "support/picture_files.h"

#include <algorithm>

namespace picture_files {

Bytes test_palette() {
    Bytes p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>(255 - i);
        p[3 * i + 2] = static_cast<uint8_t>(i ^ 0x5A);
    }
    return p;
}

Bytes encode_pcx_row(const uint8_t* pixels, int count) {
    Bytes out;
    for (int i = 0; i < count;) {
        int run = 1;
        while (i + run < count && run < 63 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1 || pixels[i] >= 0xC0) {
            out.push_back(static_cast<uint8_t>(0xC0 | run));
            out.push_back(pixels[i]);
        } else {
            out.push_back(pixels[i]);
        }
        i += run;
    }
    return out;
}

Bytes pcx_file(int xmax, int ymax, const Bytes& body, const Bytes& palette) {
    // Sized once and filled in place: the header, the body, then the palette.
    Bytes file(128 + body.size() + (palette.empty() ? 0 : 1 + palette.size()), 0);
    file[0] = 10;  // ZSoft
    file[1] = 5;
    file[2] = 1;   // run-length encoded
    file[3] = 8;   // bits per pixel
    file[8] = static_cast<uint8_t>(xmax);
    file[9] = static_cast<uint8_t>(xmax >> 8);
    file[10] = static_cast<uint8_t>(ymax);
    file[11] = static_cast<uint8_t>(ymax >> 8);
    file[65] = 1;  // planes
    file[66] = static_cast<uint8_t>(xmax + 1);  // bytes per line: the rows hold the width
    file[67] = static_cast<uint8_t>((xmax + 1) >> 8);
    std::copy(body.begin(), body.end(), file.begin() + 128);
    if (!palette.empty()) {
        file[128 + body.size()] = 12;
        std::copy(palette.begin(), palette.end(), file.begin() + long(129 + body.size()));
    }
    return file;
}

Bytes pcx_image(int width, int height, const Bytes& pixels, const Bytes& palette) {
    Bytes body;
    for (int y = 0; y < height; ++y) {
        const Bytes row = encode_pcx_row(&pixels[static_cast<size_t>(y) * width], width);
        body.insert(body.end(), row.begin(), row.end());
    }
    return pcx_file(width - 1, height - 1, body, palette);
}

Bytes bmp_file(const Bytes& palette, const Bytes& rows_bottom_up) {
    Bytes file(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) file[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 1078 + 640 * 480);
    put32(10, 1078);
    put32(14, 40);
    put32(18, 640);
    put32(22, 480);
    file[26] = 1;
    file[28] = 8;
    for (int i = 0; i < 256; ++i) {
        file.push_back(palette[3 * i + 2]);
        file.push_back(palette[3 * i + 1]);
        file.push_back(palette[3 * i]);
        file.push_back(0);
    }
    file.insert(file.end(), rows_bottom_up.begin(), rows_bottom_up.end());
    return file;
}

}  // namespace picture_files
