// The devices of platform/devices/devices.h shown in an SDL2 window: what the files
// of this folder share, and how they fit together. Not for use outside
// platform/sdl (install_sdl_binding in sdl_binding.h is the binding's face).
//
// How a frame reaches the window
// ------------------------------
// The editor composes every screen in its own 640 x 480 FrameBuffer of 8-bit
// colour indices and copies it, 64 KB bank by 64 KB bank, through the window
// aperture into `screen.memory` here (video.cpp), exactly as it would into
// the VESA window at 0xA0000 (window position * 64 KB granularity): of each
// bank the rows drawn since the last frame that differ from what video
// memory holds, and it names those rows (rows_written). The colour table is
// the VGA DAC: index and data writes, three 6-bit components per entry, kept
// in `screen.dac`. Nothing is shown while the copy runs.

// frame_complete() is the point where the picture is shown (frame_finished
// in window.cpp):
//
//   1. Pacing (presenter.cpp). The display refresh (the rate of the
//      desktop's current mode, 60 Hz when it is unknown) is a grid of slots
//      on the monotonic clock. At most one frame reaches the window per slot:
//      a frame completed in a slot that has shown one sleeps until the next
//      slot starts, and one completed later is shown at once. The nested
//      loops of the editor (menu, drags, browser) present as fast as they
//      run, so this is what keeps them from spinning a core. The same grid
//      drives the vertical retrace bit of the input status register: the
//      main loop's wait after each frame sleeps once, to the start of the
//      next slot. So every frame costs one wakeup.
//
//   2. Events are pumped once per slot, right after its wakeup (window.cpp:
//      pointer, buttons, keys, resizes, the close request), each handed to
//      the file that owns it. Mouse queries read what the last pump left;
//      a button pressed and released between two pumps reads as held until
//      the next one, so a tap is one press of one frame. A loop that waits
//      for a button and shows nothing sleeps in the window system until an
//      event comes or the next frame time.
//
//   3. The DAC is turned into pixel values of the window surface
//      (presenter.cpp): each 6-bit component becomes (v << 2) | (v >> 4) and
//      is mapped with SDL_MapRGB.
//
//   4. Only the rows named since the last frame are compared with the
//      frame last shown. Of each band of rows that changed, the columns from
//      the first to the last that changed make one rectangle, and of it the
//      pixels that changed are converted: each index goes through the pixel
//      table and is repeated `scale` times across and down (nearest-
//      neighbour, done here) into the window's picture. On a local X server
//      that picture lives in memory shared with the server and each push of
//      the rectangles returns at once, the server's completion event coming
//      with a later pump (x11_image.cpp); elsewhere it is SDL's window surface
//      (SDL_GetWindowSurface), pushed with SDL_UpdateWindowSurfaceRects.
//      Between two turns of the idle editor only the credits line (and the
//      pointer, when it moves) changes, so a turn pushes one rectangle of
//      188 x 13 pixels. A changed DAC, a new window size or an exposure
//      redraws everything, the letterbox borders in black included.
//
// A picture in memory is used rather than an SDL renderer because a renderer
// goes through OpenGL, which on machines without a GPU (and under Xvfb) is
// Mesa's software rasteriser: about three quarters of a core for 60 frames a
// second. SDL_HINT_FRAMEBUFFER_ACCELERATION "0" keeps SDL's own surface path
// off it too. SDL's surface on X11 is an MIT-SHM image as well, but SDL waits
// for the server after every update: a second wakeup in every frame.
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
// The window has the project's icon (platform/sdl/icon.h at scale 2) and the
// title the system sets, handed to SDL only when it changes.
//
// Keys (keyboard.cpp, keys.h) arrive as SDL key events for the keys that
// type nothing and as text input for the rest, and wait in a buffer of 15 as
// the BIOS's would; the editor screen's shortcut keys (Ctrl+Z, Ctrl+Y, the
// letters and cursor keys of its commands) in one of their own, from the key
// events. In text mode the console is the terminal (terminal.cpp).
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

#include "platform/emulation/adapter.h"
#include "platform/devices/devices.h"
#include "platform/sdl/presentation.h"

namespace platform::sdl {

inline constexpr int VIDEO_MEMORY_SIZE = 1 << 20;
inline constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

// What the adapter and the DAC hold (video.cpp writes it) and the presenter
// shows. Video memory is all zero at the start, so that the megabyte costs
// nothing until the window opens.
struct Screen {
    uint8_t memory[VIDEO_MEMORY_SIZE];
    DacPorts dac;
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
// The pump of the window system's events: every event queued is handled.
// It runs once per frame (begin_frame, the retrace wait and the waits for
// input call it) and in the waits for a key or the end of a pause.
void pump();
// Waits up to timeout_ms (-1: as long as it may) for one event and handles
// it; false when none came. No wait lasts longer than a tenth of a second,
// so that the caller's loop looks for a signal again.
bool wait_and_handle(int timeout_ms);
// What frame_complete does: pace, pump, present.
void frame_finished();

// --- presenter.cpp: pacing and the picture ---
void start_refresh_grid(int hz);
// Before a frame is shown: waits for the next slot if this one has shown a
// frame already, and pumps the window's events once in the slot.
void begin_frame();
void frame_shown();
void frame_pumped();  // pump tells the pacing that the slot has been pumped
uint8_t read_retrace_status();  // sleeps once a refresh, to its start
void wait_for_input_or_frame();
// The frame of a new window: nothing shown yet, everything drawn.
void start_presenting();
void rows_written(int first, int count);
void present();
void present_everything();
void window_resized(int width, int height);
void redraw_shown();

// --- x11_image.cpp: the picture shared with a local X server ---
// Where the picture for the window is drawn: pixels of the window's format,
// row after row.
struct Canvas {
    uint8_t* pixels = nullptr;
    int pitch = 0, width = 0, height = 0;
    const SDL_PixelFormat* format = nullptr;
};
// The window's picture in memory shared with its X server, made anew when
// the window's size changed; false when the window is not on an X server
// that shares memory, and SDL's window surface serves instead.
bool x11_canvas(SDL_Window* window, Canvas& canvas);
// Pushes rectangles of the canvas and returns at once.
void x11_push(const SDL_Rect* rects, int count);
// Waits until the server has read every push, unless it has said so.
void x11_wait_for_pushes();
// Every window-system event SDL passes on: the server's word that a push
// was read.
void x11_event(const SDL_SysWMmsg* message);

// --- mouse.cpp: the driver's side of mouse events ---
void mouse_frame_shown();
void mouse_pump_started();  // a press seen from here on counts until the next pump
void pointer_moved(int window_x, int window_y);
void button_changed(uint8_t sdl_button, bool down);
void release_buttons();  // the window goes: no button stays held
void hide_os_pointer();  // a new window starts with the pointer over the image

// --- keyboard.cpp: keys into the buffer ---
void key_pressed(const SDL_Keysym& key);
void text_typed(const char* utf8);

// --- window_size.cpp: where the window opens, its own keys, its kept state ---
// The size of the window's inside at opening and whether it opens
// fullscreen: the state kept from the last run when it fits the desktop.
void opening_size(int& width, int& height, bool& fullscreen);
void window_opened(bool fullscreen);
// F11, Ctrl+plus and Ctrl+minus: true when the key was the window's.
bool window_key(const SDL_Keysym& key);
void window_size_changed(int width, int height);
// Writes the state for the next run when it changed: half a second after
// the last change, or at once.
void keep_window_state(bool at_once);

// --- drops.cpp ---
void drop_event(const SDL_DropEvent& e);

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
