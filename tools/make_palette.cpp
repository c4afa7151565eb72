// Makes STAND.PAL: 256 x (red, green, blue), 8-bit components.
//
// Entries 0 to 131 are the tile colours, shown as a grid of 12 columns by 11
// rows (entry row * 12 + column): column 0 is a ramp of greys from black to
// white, columns 1 to 11 are hue ramps from dark to light, with the hue
// leaning towards blue in the shadows and towards yellow in the highlights,
// as pixel artists shade. Entries 132 to 255 are the interface colours.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

uint8_t to_byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

Rgb from_hsv(double hue, double s, double v) {
    hue = std::fmod(hue + 360.0, 360.0) / 60.0;
    const int sector = static_cast<int>(hue);
    const double f = hue - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (sector) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    return {to_byte(r), to_byte(g), to_byte(b)};
}

// Moves a hue towards a target hue by up to `amount` degrees.
double lean(double hue, double target, double amount) {
    double d = std::fmod(target - hue + 540.0, 360.0) - 180.0;
    return hue + std::clamp(d, -std::fabs(amount), std::fabs(amount));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_palette OUTPUT\n");
        return 2;
    }
    Rgb pal[256] = {};
    constexpr int COLUMNS = 12, ROWS = 11;
    const double hues[COLUMNS - 1] = {0, 24, 48, 80, 120, 160, 188, 212, 240, 275, 315};
    for (int row = 0; row < ROWS; ++row) {
        const double t = row / double(ROWS - 1);  // 0 dark .. 1 light
        const uint8_t grey = to_byte(t);
        pal[row * COLUMNS] = {grey, grey, grey};
        for (int c = 1; c < COLUMNS; ++c) {
            double hue = hues[c - 1];
            hue = t < 0.5 ? lean(hue, 250, (0.5 - t) * 30) : lean(hue, 55, (t - 0.5) * 40);
            const double v = 0.16 + 0.84 * std::min(1.0, (row + 1) / 7.0);
            const double s = row <= 6 ? 0.7 + 0.2 * (row / 6.0) : 0.9 - (row - 6) * 0.19;
            pal[row * COLUMNS + c] = from_hsv(hue, s, v);
        }
    }
    // Interface colours. 132 to 199: a ramp of greys; 200 to 250: a ramp of
    // blues for frames; then the fixed roles.
    for (int i = 132; i < 200; ++i) {
        const uint8_t v = to_byte((i - 132) / 67.0);
        pal[i] = {v, v, v};
    }
    for (int i = 200; i <= 250; ++i) {
        const double t = (i - 200) / 50.0;
        pal[i] = from_hsv(220, 0.55, 0.45 + 0.5 * t);
    }
    pal[200] = {72, 120, 208};   // outer frame of the file-name box
    pal[233] = {0, 224, 255};    // frame around the right colour's swatch
    pal[251] = {255, 72, 64};    // red labels and values
    pal[252] = {72, 224, 72};    // green
    pal[253] = {104, 144, 255};  // blue
    pal[254] = {255, 160, 0};    // cursor outline: stands out on black and on white
    pal[255] = {255, 255, 255};  // frames and text

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(pal, 3, 256, out) != 256 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
