#include "gfx/draw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/frame_changes.h"

namespace gfx {

namespace {

// Every operation notes its rows once (gfx/frame_changes.h); the pixels
// within it are set without.
void set_pixel(int x, int y, uint8_t colour, uint8_t* buffer) {
    buffer[y * SCREEN_WIDTH + x] = colour;
}

}  // namespace

void clear_frame(uint8_t colour, uint8_t* buffer) {
    std::memset(buffer, colour, SCREEN_SIZE);
    note_rows_drawn(buffer, 0, SCREEN_HEIGHT - 1);
}

void put_pixel(int16_t x, int16_t y, uint8_t colour, uint8_t* buffer) {
    set_pixel(x, y, colour, buffer);
    note_rows_drawn(buffer, y, y);
}

void fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer) {
    const int width = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y) std::memset(buffer + y * SCREEN_WIDTH + x1, colour, width);
    note_rows_drawn(buffer, y1, y2);
}

void draw_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer) {
    const int width = x2 - x1 + 1;
    std::memset(buffer + y1 * SCREEN_WIDTH + x1, colour, width);
    std::memset(buffer + y2 * SCREEN_WIDTH + x1, colour, width);
    for (int y = y1; y <= y2; ++y) {
        set_pixel(x1, y, colour, buffer);
        set_pixel(x2, y, colour, buffer);
    }
    note_rows_drawn(buffer, y1, y2);
}

void copy_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* from, uint8_t* buffer) {
    const int width = x2 - x1 + 1;
    for (int y = y1; y <= y2; ++y)
        std::memcpy(buffer + y * SCREEN_WIDTH + x1, from + y * SCREEN_WIDTH + x1, width);
    note_rows_drawn(buffer, y1, y2);
}

void copy_frame(const uint8_t* from, uint8_t* buffer) {
    std::memcpy(buffer, from, SCREEN_SIZE);
    note_rows_drawn(buffer, 0, SCREEN_HEIGHT - 1);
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
    note_rows_drawn(buffer, std::min(y1, y2), std::max(y1, y2));
    set_pixel(x, y, colour, buffer);
    if (dx > dy) {
        const int16_t h = static_cast<int16_t>(dx / 2);
        for (x = static_cast<int16_t>(x1 + 1); x <= x2; ++x) {
            e = static_cast<int16_t>(e + dy);
            if (e > h) {
                y = static_cast<int16_t>(y + ystep);
                e = static_cast<int16_t>(e - dx);
            }
            set_pixel(x, y, colour, buffer);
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
            set_pixel(x, y, colour, buffer);
        }
    }
}

}  // namespace gfx
