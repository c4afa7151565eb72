// The devices of platform/devices.h shown in an SDL2 window: what the files
// of this folder share, and how they fit together. Not for use outside
// platform/sdl (install_sdl_binding in sdl_binding.h is the binding's face).
//
// How a frame reaches the window
// ------------------------------
// The editor composes every screen in its own 640 x 480 FrameBuffer of 8-bit
// colour indices and copies it, 64 KB bank by 64 KB bank, through the window
// aperture into `screen.memory` here (video.cpp), exactly as it would into
// the VESA window at 0xA0000 (window position * 64 KB granularity). The
// colour table is the VGA DAC: index and data writes, three 6-bit components
// per entry, kept in `screen.dac`. Nothing is shown while the copy runs.
//
// frame_complete() is the point where the picture is shown (frame_finished
// in window.cpp):
//
//   1. Pacing (presenter.cpp). The display refresh (the rate of the
//      desktop's current mode, 60 Hz when it is unknown) is a grid of slots
//      on the monotonic clock. At most one frame reaches the window per slot:
//      a frame completed early sleeps until the next slot starts. The nested
//      loops of the editor (menu, drags, browser) present as fast as they
//      run, so this is what keeps them from spinning a core. The same grid
//      drives the vertical retrace bit of the input status register, so the
//      main loop, which waits for the retrace after each frame, gets one slot
//      per turn.
//
//   2. Events are pumped (window.cpp: pointer, buttons, keys, resizes, the
//      close request), each handed to the file that owns it.
//
//   3. The DAC is turned into pixel values of the window surface
//      (presenter.cpp): each 6-bit component becomes (v << 2) | (v >> 4) and
//      is mapped with SDL_MapRGB.
//
//   4. Video memory is compared row by row with the frame last shown. Only
//      the bands of rows that changed are converted: each index goes through
//      the pixel table and is repeated `scale` times across and down
//      (nearest-neighbour, done here), into the window surface
//      (SDL_GetWindowSurface, no renderer), and only those bands are pushed
//      with SDL_UpdateWindowSurfaceRects. The editor redraws its whole screen
//      every turn, but between two turns only the pointer and the credits
//      line change, so a turn usually pushes a few dozen rows. A changed
//      DAC, a new window size or an exposure redraws everything, the
//      letterbox borders in black included.
//
// The surface is used rather than an SDL renderer because a renderer goes
// through OpenGL, which on machines without a GPU (and under Xvfb) is Mesa's
// software rasteriser: about three quarters of a core for 60 frames a second.
// SDL_HINT_FRAMEBUFFER_ACCELERATION "0" keeps SDL's own surface path off it
// too; on X11 the surface is an MIT-SHM image.
//
// Layout: the window opens at the largest integer scale at which 640 x 480
// fits the desktop's usable area. When the user resizes it, the image keeps
// an integer scale (the largest that fits, at least 1) and is centred; the
// borders are black. The pointer is tracked from SDL's mouse events only
// (mouse.cpp), converted from window coordinates with that same scale and
// offset (SDL's global mouse state is never used), and kept in the driver's
// units, 8 per screen pixel, within the ranges the editor set. Setting the
// position warps the OS pointer to the centre of that pixel, so the drawn
// cursor and the OS pointer agree. The OS pointer is hidden while it is over
// the image.
//
// The window has the project's icon (platform/icon.h at scale 2) and the
// title the system sets, handed to SDL only when it changes.
//
// Keys (keyboard.cpp, keys.h) arrive as SDL key events for the keys that
// type nothing and as text input for the rest, and wait in a buffer of 15 as
// the BIOS's would; the shortcut keys (Ctrl+Z, Ctrl+Y) in one of their own. In text mode the console is the terminal (terminal.cpp).
//
// The close request of the window is handled in one place, handle() in
// window.cpp, which every wait of the binding runs its events through: the
// program ends with status 0 from any screen, also from inside a key wait or
// a pause (system.cpp). SIGTERM, SIGHUP and SIGINT end it the same way: the
// handler notes the signal, and every pump and wait looks at the note; since
// a signal does not wake SDL's wait, no wait lasts longer than a tenth of a
// second. Either way the system's last step (devices.h) runs first.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/devices.h"
#include "platform/sdl/presentation.h"

namespace platform::sdl {

inline constexpr int VIDEO_MEMORY_SIZE = 1 << 20;
inline constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

// What the adapter and the DAC hold (video.cpp writes it) and the presenter
// shows. All zero at the start, so that the megabyte costs nothing until the
// window opens.
struct Screen {
    uint8_t memory[VIDEO_MEMORY_SIZE];
    uint8_t dac[256][3];
    bool dac_mapped;  // no DAC write since the presenter last mapped it
};

// The window while the adapter is in graphics mode, and where the image
// stands in it (the presenter sets the layout, the mouse reads it).
struct Window {
    SDL_Window* shown = nullptr;   // graphics mode
    SDL_Window* hidden = nullptr;  // after text mode: kept, see exit_program
    Layout layout;
};

extern Screen screen;
extern Window window;

// --- window.cpp: the window and its events ---
bool open_window();
void show_window_again();  // back from text mode, cleared
void hide_window();        // text mode
void set_window_title(const char* title);  // now, or when the window opens
// One pump of the window system; every event queued is handled.
void pump();
// Waits up to timeout_ms (-1: as long as it may) for one event and handles
// it; false when none came. No wait lasts longer than a tenth of a second,
// so that the caller's loop looks for a signal again.
bool wait_and_handle(int timeout_ms);
// What frame_complete does: pace, pump, present.
void frame_finished();

// --- presenter.cpp: pacing and the picture ---
void start_refresh_grid(int hz);
void wait_for_frame_slot();
uint8_t read_retrace_status();  // sleeps to the next change of the retrace bit
// The frame of a new window: nothing shown yet, everything drawn.
void start_presenting();
void present();
void present_everything();
void window_resized(int width, int height);
void redraw_shown();

// --- mouse.cpp: the driver's side of mouse events ---
void mouse_frame_shown();
void pointer_moved(int window_x, int window_y);
void button_changed(uint8_t sdl_button, bool down);
void release_buttons();  // the window goes: no button stays held
void hide_os_pointer();  // a new window starts with the pointer over the image

// --- keyboard.cpp: keys into the buffer ---
void key_pressed(const SDL_Keysym& key);
void text_typed(const char* utf8);

// --- terminal.cpp ---
int read_terminal_key();

// --- clock.cpp ---
int64_t now_ns();
void sleep_until(int64_t when_ns);

// --- system.cpp ---
[[noreturn]] void exit_program(int status);
void catch_ending_signals();
// Ends the program when a signal asked for it.
void end_if_signalled();

// The devices, one file each.
VideoDevice& video_adapter();
DacDevice& dac_device();
InputStatusDevice& input_status_device();
MouseDevice& mouse_driver();
ConsoleDevice& console_device();
ClockDevice& clock_device();
SystemDevice& system_device();

}  // namespace platform::sdl
