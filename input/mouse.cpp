/*
 * Turns the driver's fine-grained mouse positions into screen pixels and paints the cursor into
 * the frame in software. draw_mouse_cursor polls the position, has the pixels beneath saved and
 * then paints the image held in cursor_store. The store has to be allocated before mouse_init,
 * which already copies the arrow into it, and no cursor may be set or drawn after mouse_shutdown.
 * Buttons are read apart from the position, so the wait functions leave mouse_state alone.
 */
#include "input/mouse.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/frame_changes.h"
#include "gfx/screen_passes.h"
#include "platform/devices/devices.h"
#include "state/interface_colours.h"

namespace input {

MouseState mouse_state;

namespace {

using gfx::SCREEN_HEIGHT;
using gfx::SCREEN_WIDTH;
using platform::MOUSE_UNITS_PER_PIXEL;

uint8_t* cursor_store;

// draw_mouse_cursor asks for up to CURSOR_SIZE pixels each way to be saved, so a larger cursor
// needs a larger overlay.
static_assert(CURSOR_SIZE <= gfx::OVERLAY_SIDE);

constexpr uint8_t T = CURSOR_TRANSPARENT, O = state::CURSOR_OUTLINE, X = state::BACKGROUND;

}  // namespace

// clang-format off
const CursorImage arrow_cursor = {
    T,O,O,O,O,O,O,O,O,O,O,O,O,O,T,T,
    O,X,X,X,X,X,X,X,X,X,X,X,O,T,T,T,
    O,X,X,X,O,O,O,O,O,O,O,O,T,T,T,T,
    O,X,X,X,X,O,T,T,T,T,T,T,T,T,T,T,
    O,X,O,X,X,X,O,T,T,T,T,T,T,T,T,T,
    O,X,O,O,X,X,X,O,T,T,T,T,T,T,T,T,
    O,X,O,T,O,X,X,X,O,T,T,T,T,T,T,T,
    O,X,O,T,T,O,X,X,X,O,T,T,T,T,T,T,
    O,X,O,T,T,T,O,X,X,X,O,T,T,T,T,T,
    O,X,O,T,T,T,T,O,X,X,X,O,T,T,T,T,
    O,O,T,T,T,T,T,T,O,X,X,X,O,T,T,T,
    O,T,T,T,T,T,T,T,T,O,X,O,T,T,T,T,
    T,T,T,T,T,T,T,T,T,T,O,T,T,T,T,T,
    T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,
    T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,
    T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,
};

// A frame one pixel thick around a transparent middle, so what is being picked stays visible. The
// pointer is at its top left corner.
const CursorImage pick_cursor = {
    O,O,O,O,O,O,O,O,O,O,O,O,O,O,O,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,T,T,T,T,T,T,T,T,T,T,T,T,T,T,O,
    O,O,O,O,O,O,O,O,O,O,O,O,O,O,O,O,
};
// clang-format on

void mouse_allocate_cursor_store() {
    // A repeated call keeps the store and its image but still resets mouse_state. A new store is
    // all zeros, which is not the transparent value: until an image is set it would draw as a
    // solid square of colour 0.
    if (!cursor_store) cursor_store = new uint8_t[CURSOR_SIZE * CURSOR_SIZE]();
    mouse_state = MouseState{};
}

uint8_t mouse_init() {
    const uint16_t ax = platform::mouse().reset();
    mouse_set_cursor(arrow_cursor);
    mouse_set_range(0, 0, 640, 480);
    mouse_set_position(320, 240);
    mouse_set_ratio(1, 1);
    return ax == platform::MOUSE_DRIVER_PRESENT ? 1 : 0;
}

void mouse_shutdown() {
    delete[] cursor_store;
    cursor_store = nullptr;
}

void mouse_poll() {
    uint16_t buttons, cx, dx;
    platform::mouse().query(buttons, cx, dx);
    // Division drops the fraction: 2567 units give pixel 320.
    mouse_state.x = static_cast<int16_t>(cx / MOUSE_UNITS_PER_PIXEL);
    mouse_state.y = static_cast<int16_t>(dx / MOUSE_UNITS_PER_PIXEL);
}

uint8_t mouse_buttons(uint8_t mask) {
    uint16_t buttons, cx, dx;
    platform::mouse().query(buttons, cx, dx);
    // The result is the held bits themselves, not 0 or 1: with both buttons down, a mask of
    // RIGHT_BUTTON gives 2.
    return static_cast<uint8_t>(buttons & 0xFF) & mask;
}

void mouse_set_position(int16_t x, int16_t y) {
    platform::mouse().set_position(static_cast<uint16_t>(x * MOUSE_UNITS_PER_PIXEL),
                                   static_cast<uint16_t>(y * MOUSE_UNITS_PER_PIXEL));
}

void mouse_set_range(int16_t x_min, int16_t y_min, int16_t x_max, int16_t y_max) {
    // The driver takes its limits in its own units, so 640 pixels are sent as 5120.
    platform::mouse().set_horizontal_range(static_cast<uint16_t>(x_min * MOUSE_UNITS_PER_PIXEL),
                                           static_cast<uint16_t>(x_max * MOUSE_UNITS_PER_PIXEL));
    platform::mouse().set_vertical_range(static_cast<uint16_t>(y_min * MOUSE_UNITS_PER_PIXEL),
                                         static_cast<uint16_t>(y_max * MOUSE_UNITS_PER_PIXEL));
}

void mouse_set_cursor(const uint8_t* image) {
    std::memcpy(cursor_store, image, CURSOR_SIZE * CURSOR_SIZE);
}

void mouse_set_ratio(uint16_t horizontal, uint16_t vertical) {
    platform::mouse().set_ratio(horizontal, vertical);
}

void draw_mouse_cursor(uint8_t* buffer) {
    mouse_poll();
    const int x = mouse_state.x, y = mouse_state.y;
    // The range set by mouse_init lets the pointer reach 640 and 480, one past the last pixel,
    // where the size becomes 0. At x 630 the width is 10.
    const int width = std::clamp(SCREEN_WIDTH - x, 0, CURSOR_SIZE);
    const int height = std::clamp(SCREEN_HEIGHT - y, 0, CURSOR_SIZE);
    // What lies beneath, for a still pass to put back (gfx/screen_passes.h).
    gfx::save_under_overlay(buffer, x, y, width, height);
    // Painting has to follow the save, or the cursor's own pixels would be kept as the background.
    // Here i is the column and j the row. Positions come from unsigned units, so only the right
    // and bottom edges need a test.
    for (int i = 0; i < CURSOR_SIZE; ++i) {
        for (int j = 0; j < CURSOR_SIZE; ++j) {
            const int sx = mouse_state.x + i;
            const int sy = mouse_state.y + j;
            if (sx >= SCREEN_WIDTH || sy >= SCREEN_HEIGHT) continue;
            const uint8_t v = cursor_store[j * CURSOR_SIZE + i];
            if (v == CURSOR_TRANSPARENT) continue;
            buffer[sy * SCREEN_WIDTH + sx] = v;
        }
    }
    gfx::note_rows_drawn(buffer, y, y + height - 1);
}

void wait_button_release(uint8_t mask) {
    // The empty body relies on the query itself, which lets time pass once it is called more than
    // MOUSE_WAIT_LOOP_QUERIES times in a row. A mask of 0 returns at once.
    while (mouse_buttons(mask)) {
    }
}

void wait_button_press(uint8_t mask) {
    // With a mask of 0 this would never return.
    while (!mouse_buttons(mask)) {
    }
}

}  // namespace input
