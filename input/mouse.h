// The mouse: a polled driver whose space is 8 times finer than the screen,
// and the cursor that the system draws itself into every frame.
#pragma once

#include <cstdint>

namespace input {

struct MouseState {
    int16_t x = 0;
    int16_t y = 0;
};
// Written only by mouse_poll, which runs only inside draw_mouse_cursor.
extern MouseState mouse_state;

inline constexpr int CURSOR_SIZE = 16;
inline constexpr uint8_t CURSOR_TRANSPARENT = 0xFF;
using CursorImage = uint8_t[CURSOR_SIZE * CURSOR_SIZE];  // row by row

extern const CursorImage arrow_cursor;
extern const CursorImage pick_cursor;

inline constexpr uint8_t LEFT_BUTTON = 1;
inline constexpr uint8_t RIGHT_BUTTON = 2;

// The store behind draw_mouse_cursor, and MouseState back to (0, 0); exists
// from program start.
void mouse_allocate_cursor_store();
// Resets the driver, then sets the arrow cursor, the range 0..640 x 0..480,
// the pointer at (320, 240) and one pixel per mickey. 1 when a driver
// answered the reset, 0 when none is present (the set-up is sent anyway).
uint8_t mouse_init();
// Frees the cursor store.
void mouse_shutdown();
// Reads the pointer into MouseState, rounded down from the driver's units (8
// per pixel). Only draw_mouse_cursor calls it.
void mouse_poll();
// The buttons held now, masked (LEFT_BUTTON, RIGHT_BUTTON); MouseState is
// left as it is, so a wait that reads buttons keeps the last drawn position.
uint8_t mouse_buttons(uint8_t mask);
// Moves the pointer to (x, y) in pixels; MouseState follows at the next poll.
void mouse_set_position(int16_t x, int16_t y);
// Keeps the pointer within x_min..x_max, y_min..y_max (pixels, both included).
void mouse_set_range(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max);
// Copies a CursorImage into the store that draw_mouse_cursor draws.
void mouse_set_cursor(const uint8_t* image);
// Mickeys per 8 driver units, horizontally and vertically.
void mouse_set_ratio(uint16_t horizontal, uint16_t vertical);
// Polls the pointer and draws the cursor image with its hot spot there into
// buffer, clipped at the right and bottom edges, transparent pixels left
// out; the pixels beneath are kept for a still pass (gfx/screen_passes.h).
void draw_mouse_cursor(uint8_t* buffer);

// The two waits: only the buttons are read, nothing is drawn or polled.
void wait_button_release(uint8_t mask);
void wait_button_press(uint8_t mask);

}  // namespace input
