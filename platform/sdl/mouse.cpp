// The mouse driver: the pointer in driver units (8 per screen pixel) within
// the editor's ranges, from SDL's mouse events in window coordinates, and
// the OS pointer kept under the drawn cursor.
#include <algorithm>

#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

constexpr int UNITS = MOUSE_UNITS_PER_PIXEL;

DriverPointer pointer;
uint16_t buttons = 0;
uint16_t pressed = 0;  // pressed since the last pump, held or not
bool pointer_hidden = false;
WaitLoop wait_loop;

void warp_pointer() {
    if (!window.shown) return;
    const Layout& l = window.layout;
    int w = 0, h = 0;
    SDL_GetWindowSize(window.shown, &w, &h);
    const int wx = to_window(pointer.x / UNITS, l.offset_x, l.scale);
    const int wy = to_window(pointer.y / UNITS, l.offset_y, l.scale);
    SDL_WarpMouseInWindow(window.shown, std::clamp(wx, 0, std::max(0, w - 1)),
                          std::clamp(wy, 0, std::max(0, h - 1)));
}

class Driver final : public MouseDevice {
public:
    uint16_t reset() override {
        buttons = pressed = 0;
        pointer.reset();
        return MOUSE_DRIVER_PRESENT;
    }

    // Reads what the last pump left: the events are pumped once per frame,
    // not at every query. A button pressed since that pump reads as held
    // even if it was released again before it, so that a tap shorter than a
    // frame is seen as one press.
    void query(uint16_t& held, uint16_t& cx, uint16_t& dx) override {
        // A wait loop (devices.h) sleeps until an event comes or the next
        // frame time.
        if (window.shown && wait_loop.query_waits()) wait_for_input_or_frame();
        held = buttons | pressed;
        cx = static_cast<uint16_t>(pointer.x);
        dx = static_cast<uint16_t>(pointer.y);
    }

    void set_position(uint16_t cx, uint16_t dx) override {
        pointer.x = cx;
        pointer.y = dx;
        pointer.clamp();
        warp_pointer();
    }

    void set_horizontal_range(uint16_t min, uint16_t max) override {
        // A range that excludes the pointer pulls it in, as the driver does;
        // the OS pointer follows so that it stays under the drawn cursor.
        if (pointer.set_horizontal_range(min, max)) warp_pointer();
    }

    void set_vertical_range(uint16_t min, uint16_t max) override {
        if (pointer.set_vertical_range(min, max)) warp_pointer();
    }

    // The OS pointer moves one screen pixel per pixel already; the ratio is
    // taken as given.
    void set_ratio(uint16_t, uint16_t) override {}
};

Driver driver;

}  // namespace

MouseDevice& mouse_driver() { return driver; }

void mouse_frame_shown() { wait_loop.end_run(); }

void mouse_pump_started() { pressed = 0; }

void pointer_moved(int window_x, int window_y) {
    const Layout& l = window.layout;
    const int x = to_screen(window_x, l.offset_x, l.scale);
    const int y = to_screen(window_y, l.offset_y, l.scale);
    pointer.set_pixel(x, y);
    const bool over_image = x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
    if (over_image != pointer_hidden) {
        pointer_hidden = over_image;
        SDL_ShowCursor(over_image ? SDL_DISABLE : SDL_ENABLE);
    }
}

void button_changed(uint8_t sdl_button, bool down) {
    uint16_t bit = 0;
    if (sdl_button == SDL_BUTTON_LEFT) bit = 1;
    if (sdl_button == SDL_BUTTON_RIGHT) bit = 2;
    if (sdl_button == SDL_BUTTON_MIDDLE) bit = 4;
    const uint16_t before = buttons;
    buttons = down ? (buttons | bit) : (buttons & ~bit);
    if (down) pressed |= bit;
    // Held buttons keep the pointer reported outside the window, so a drag
    // released outside it still ends.
    if (!before && buttons) SDL_CaptureMouse(SDL_TRUE);
    if (before && !buttons) SDL_CaptureMouse(SDL_FALSE);
}

void release_buttons() {
    if (buttons) SDL_CaptureMouse(SDL_FALSE);
    buttons = pressed = 0;
}

void hide_os_pointer() {
    pointer_hidden = true;
    SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace platform::sdl
