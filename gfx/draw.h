// Drawing primitives on a 640 x 480 image of colour indices, row by row.
// None of them clips: callers keep every pixel inside the image.
#pragma once

#include <cstdint>

#include "platform/devices/devices.h"

namespace gfx {

// The screen of the one video mode (platform/devices/devices.h).
using platform::SCREEN_HEIGHT;
using platform::SCREEN_WIDTH;
inline constexpr int SCREEN_SIZE = SCREEN_WIDTH * SCREEN_HEIGHT;

void clear_frame(uint8_t colour, uint8_t* buffer);
void put_pixel(int16_t x, int16_t y, uint8_t colour, uint8_t* buffer);
void fill_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer);
void draw_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer);
void draw_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* buffer);
// The pixels of the box from another image of the same layout.
void copy_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* from, uint8_t* buffer);
// The whole of another image.
void copy_frame(const uint8_t* from, uint8_t* buffer);

}  // namespace gfx
