// The window's size, scale and fullscreen state as kept between runs, in
// $XDG_CONFIG_HOME/tilesmith/window.conf (~/.config/tilesmith/window.conf
// when that is unset or not absolute):
//
//     [tilesmith window]
//     version=1
//     width=1400
//     height=1100
//     scale=2
//     fullscreen=false
//
// width and height are the window's inside when not fullscreen, scale the
// whole scale the 640 x 480 screen is shown at there. A file that is not
// exactly this (a line more or less, a number out of range, a scale that is
// not the size's) is damaged; one of another version is not read either.
// Needs no SDL, so that the tests use it without the binding.
#pragma once

#include <string>

namespace platform::sdl {

struct WindowState {
    int width = 0, height = 0;
    int scale = 0;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

inline constexpr int WINDOW_STATE_VERSION = 1;

enum class StateRead { Read, Missing, Damaged, OtherVersion };

std::string window_state_path(const char* xdg_config_home, const char* home);
std::string window_state_text(const WindowState& state);
StateRead parse_window_state(const std::string& text, WindowState& state);

// The state of the file at path (Missing also for one that cannot be
// opened); why: what a Damaged or OtherVersion file is, for the one line on
// stderr.
StateRead read_window_state(const std::string& path, WindowState& state, std::string& why);
// "" when written (the folders made as needed), else why not.
std::string write_window_state(const std::string& path, const WindowState& state);

// Whether the state still fits a desktop whose usable area is
// usable_width x usable_height: the window no larger than that area and no
// smaller than the screen at scale 1.
bool fits_desktop(const WindowState& state, int usable_width, int usable_height);

}  // namespace platform::sdl
