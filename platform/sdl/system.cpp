// Ending the program, from the system device and from the window's close
// request.
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/shared.h"

namespace platform::sdl {

// The window goes with the process: the X server destroys it when the
// connection closes. Tearing SDL down here (SDL_DestroyWindow, SDL_Quit)
// would race SDL's own wake-up message, sent over its second X connection to
// the window while a wait dispatched the last event: when the server handles
// it after the window is gone, Xlib reports BadWindow at SDL_Quit, prints it
// and ends the process with status 1.
void exit_program(int status) {
    hide_window();
    std::fflush(stdout);
    std::exit(status);
}

namespace {

class System final : public SystemDevice {
public:
    [[noreturn]] void end_program(int status) override { exit_program(status); }
};

System ending;

}  // namespace

SystemDevice& system_device() { return ending; }

}  // namespace platform::sdl
