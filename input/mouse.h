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

// The store behind draw_mouse_cursor; exists from program start.
void mouse_allocate_cursor_store();
uint8_t mouse_init();
void mouse_shutdown();
void mouse_poll();
uint8_t mouse_buttons(uint8_t mask);
void mouse_set_position(int16_t x, int16_t y);
void mouse_set_range(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max);
void mouse_set_cursor(const uint8_t* image);
void mouse_set_ratio(uint16_t horizontal, uint16_t vertical);
void draw_mouse_cursor(uint8_t* buffer);

// The two waits: only the buttons are read, nothing is drawn or polled.
void wait_button_release(uint8_t mask);
void wait_button_press(uint8_t mask);

}  // namespace input
