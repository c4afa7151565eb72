// The window: opening it (with a few tries on a busy display), hiding it for
// text mode, and its events: one pump per frame, every event handed to the
// file that owns it, the close request handled here.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/shared.h"

namespace platform::sdl {

Window window;

namespace {

// Tries to open a display that is named but busy; 200 ms in all.
constexpr int INIT_ATTEMPTS = 5;

void silent_log(void*, int, SDL_LogPriority, const char*) {}

// Keeps stderr closed while SDL opens the display: libraries below SDL (Xlib
// refusing a connection, for one) may print, and a failed start must print
// nothing.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// With no display to open, SDL falls back to drivers that draw into memory
// only; they count as no display unless asked for by name (SDL_VIDEODRIVER).
bool shows_on_a_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && std::strstr(asked, driver);
}

// A busy X server may refuse a connection for a moment (its queue of
// connections full: EAGAIN), and SDL then falls back to a driver that shows
// nothing. So a display that is named gets a few more tries.
bool init_video() {
    const bool named = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    for (int attempt = 1;; ++attempt) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            if (shows_on_a_display()) return true;
            SDL_Quit();
        }
        if (!named || attempt == INIT_ATTEMPTS) return false;
        SDL_Delay(static_cast<Uint32>(20 * attempt));
    }
}

// Every event of the binding passes here, whichever wait picked it up.
void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            exit_program(0);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    exit_program(0);
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window_resized(e.window.data1, e.window.data2);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redraw_shown();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            pointer_moved(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointer_moved(e.button.x, e.button.y);
            button_changed(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
            key_pressed(e.key.keysym);
            break;
        case SDL_TEXTINPUT:
            text_typed(e.text.text);
            break;
        case SDL_SYSWMEVENT:
            x11_event(e.syswm.msg);
            break;
        default:
            break;
    }
}

}  // namespace

bool open_window() {
    SDL_LogSetOutputFunction(silent_log, nullptr);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    QuietStderr quiet;
    if (!init_video()) return false;

    SDL_Rect usable{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = fitting_scale(usable.w, usable.h);
    window.shown = SDL_CreateWindow("tilesmith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                                    SDL_WINDOW_RESIZABLE);
    if (!window.shown) {
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(window.shown, SCREEN_WIDTH, SCREEN_HEIGHT);
    int w = 0, h = 0;
    SDL_GetWindowSize(window.shown, &w, &h);
    window.layout = layout_for(w, h);
    hide_os_pointer();
    SDL_StartTextInput();

    SDL_DisplayMode mode;
    int hz = 0;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window.shown)), &mode) == 0)
        hz = mode.refresh_rate;
    start_refresh_grid(hz);

    std::memset(screen.memory, 0, sizeof screen.memory);
    start_presenting();
    return true;
}

void show_window_again() {
    window.shown = window.hidden;
    window.hidden = nullptr;
    SDL_ShowWindow(window.shown);
    std::memset(screen.memory, 0, sizeof screen.memory);
    present_everything();
}

// Text mode: the window is hidden and the console is the terminal again. It
// is kept, not destroyed, for the reason given at exit_program.
void hide_window() {
    if (!window.shown) return;
    release_buttons();
    SDL_HideWindow(window.shown);
    window.hidden = window.shown;
    window.shown = nullptr;
}

void pump() {
    if (!window.shown) return;
    frame_pumped();
    mouse_pump_started();
    // One pump of the X connection, then the queue drained without pumping
    // again for every event (SDL_PollEvent would).
    SDL_PumpEvents();
    SDL_Event e;
    while (window.shown && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(e);
}

bool wait_and_handle(int timeout_ms) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeout_ms)) return false;
    handle(e);
    return true;
}

void frame_finished() {
    mouse_frame_shown();
    if (!window.shown) return;
    begin_frame();
    present();
    frame_shown();
}

}  // namespace platform::sdl
