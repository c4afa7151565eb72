// Placeholder until the window binding lands: every adapter call fails, so the
// program ends with status 255 as on a machine without a display.
#include "platform/sdl/sdl_binding.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/devices.h"

namespace platform::sdl {

namespace {

struct NoDisplay final : VideoDevice, SystemDevice {
    bool controller_info(uint8_t*) override { return false; }
    bool mode_info(uint16_t, uint8_t*) override { return false; }
    uint16_t set_mode(uint16_t) override { return 0x0100; }
    void set_window(uint8_t, uint16_t) override {}
    uint8_t* window_aperture(uint8_t) override { return aperture; }
    void frame_complete() override {}
    void text_mode() override {}
    [[noreturn]] void end_program(int status) override { std::exit(status); }
    uint8_t aperture[WINDOW_APERTURE_SIZE];
};

NoDisplay no_display;

}  // namespace

void install_sdl_binding() {
    Devices d;
    d.video = &no_display;
    d.system = &no_display;
    install(d);
}

}  // namespace platform::sdl
