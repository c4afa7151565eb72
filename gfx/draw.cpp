#include "gfx/draw.h"

#include <cstring>
#include <utility>

namespace gfx {

void clear_frame(uint8_t colour, uint8_t* buffer) { std::memset(buffer, colour, SCREEN_SIZE); }

void put_pixel(int16_t x, int16_t y, uint8_t colour, uint8_t* buffer) {
    buffer[y * SCREEN_WIDTH + x] = colour;
}

void fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer) {
    const int width = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y) std::memset(buffer + y * SCREEN_WIDTH + x1, colour, width);
}

void draw_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer) {
    const int width = x2 - x1 + 1;
    std::memset(buffer + y1 * SCREEN_WIDTH + x1, colour, width);
    std::memset(buffer + y2 * SCREEN_WIDTH + x1, colour, width);
    for (int y = y1; y <= y2; ++y) {
        put_pixel(x1, static_cast<int16_t>(y), colour, buffer);
        put_pixel(x2, static_cast<int16_t>(y), colour, buffer);
    }
}

// Bresenham stepping towards larger x and y only, threshold at half the major
// extent. Lines along which x grows while y falls are never drawn by the
// editor; for them the same stepping runs with y mirrored, so every pixel
// still lies between the two end points.
void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer) {
    if (x1 > x2 || (x1 == x2 && y1 > y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int ystep = y2 >= y1 ? 1 : -1;
    const int16_t dx = static_cast<int16_t>(x2 - x1);
    const int16_t dy = static_cast<int16_t>((y2 - y1) * ystep);
    int16_t e = 0;
    int16_t x = x1, y = y1;
    put_pixel(x, y, colour, buffer);
    if (dx > dy) {
        const int16_t h = static_cast<int16_t>(dx / 2);
        for (x = static_cast<int16_t>(x1 + 1); x <= x2; ++x) {
            e = static_cast<int16_t>(e + dy);
            if (e > h) {
                y = static_cast<int16_t>(y + ystep);
                e = static_cast<int16_t>(e - dx);
            }
            put_pixel(x, y, colour, buffer);
        }
    } else {
        const int16_t h = static_cast<int16_t>(dy / 2);
        for (int16_t step = 1; step <= dy; ++step) {
            y = static_cast<int16_t>(y + ystep);
            e = static_cast<int16_t>(e + dx);
            if (e > h) {
                ++x;
                e = static_cast<int16_t>(e - dy);
            }
            put_pixel(x, y, colour, buffer);
        }
    }
}

}  // namespace gfx
