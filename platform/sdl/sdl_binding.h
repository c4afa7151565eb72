// The SDL2 binding: the devices shown in a real window. No SDL header is
// needed to install it.
#pragma once

namespace platform::sdl {

// Opens nothing yet: the window opens when the display mode is set. A
// display that cannot be opened makes the mode unavailable (status 255).
void install_sdl_binding();

}  // namespace platform::sdl
