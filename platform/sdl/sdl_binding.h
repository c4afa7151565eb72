// The SDL2 binding: the devices shown in a real window. No SDL header is
// needed to install it.
#pragma once

#include <string>
#include <vector>

namespace platform::sdl {

// Opens nothing yet: the window opens when the display mode is set. A
// display that cannot be opened makes the mode unavailable (status 255).
void install_sdl_binding();

// What the window gives the desktop (platform/devices/desktop.h), which the
// desktop program joins with the portal's file chooser: the window as the
// portals name a parent, "x11:XID" on X11 ("" elsewhere, or with no window
// yet), and the files of the oldest drop on it not yet taken.
std::string parent_window_handle();
std::vector<std::string> take_dropped_files();

}  // namespace platform::sdl
