// The mouse: a polled driver whose space is 8 times finer than the screen,
// and the cursor that the system draws itself into every frame.
#pragma once

#include <cstdint>

#include "gfx/frame_changes.h"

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

// Puts back what lay under the cursor that draw_mouse_cursor drew last, for
// a screen whose frame did not change otherwise (gfx/frame_changes.h): it
// takes the cursor off instead of composing the frame anew. Changes nothing
// and returns false unless that cursor was drawn into `buffer` and lies
// within the box x1..x2, y1..y2 that the screen would compose anew.
bool take_mouse_cursor_off(uint8_t* buffer, int x1, int y1, int x2, int y2);

// The passes of a loop that composes the same picture in a box of the frame
// at every pass and draws the cursor over it. When nothing else drew into
// the frame since the last pass, taking that pass's cursor off leaves the
// box as composing it again would, and the loop skips the composing.
struct StillFrame {
    bool drawn = false;
    uint32_t drawings = 0;  // gfx::frame_drawings() at the end of the last pass

    // True when the last pass's cursor was taken off: the box holds its picture.
    bool take_cursor_off(uint8_t* frame, int x1, int y1, int x2, int y2);
    // The pass has drawn all it draws before it presents.
    void pass_drawn();
    // The pass's picture in the box: the last pass's cursor taken off when
    // that leaves the box as composing it would (the frame check composes it
    // in full beside and compares), else draw(frame) composes it.
    template <typename Draw>
    void compose(uint8_t* frame, int x1, int y1, int x2, int y2, Draw draw, const char* where) {
        if (take_cursor_off(frame, x1, y1, x2, y2))
            gfx::check_full_redraw(frame, draw, where);
        else
            draw(frame);
    }
};

// The two waits: only the buttons are read, nothing is drawn or polled.
void wait_button_release(uint8_t mask);
void wait_button_press(uint8_t mask);

}  // namespace input
