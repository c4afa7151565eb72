// The binding installed: one device from each file of this folder (the
// whole pipeline is told in shared.h).
#include "platform/sdl/sdl_binding.h"

#include "platform/sdl/shared.h"

namespace platform::sdl {

void install_sdl_binding() {
    static bool installed = false;
    if (!installed) {
        installed = true;
        start_refresh_grid(60);
        catch_ending_signals();
    }
    Devices d;
    d.video = &video_adapter();
    d.dac = &dac_device();
    d.input_status = &input_status_device();
    d.mouse = &mouse_driver();
    d.console = &console_device();
    d.clock = &clock_device();
    d.system = &system_device();
    install(d);
}

}  // namespace platform::sdl
