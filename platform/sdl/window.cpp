// The window: opening it (with a few tries on a busy display), hiding it for
// text mode, and its events: one pump per frame, every event handed to the
// file that owns it, the close request handled here.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/icon.h"
#include "platform/sdl/shared.h"

namespace platform::sdl {

Window window;

namespace {

// Tries to open a display that is named but busy; 200 ms in all.
constexpr int INIT_ATTEMPTS = 5;
// A signal does not wake SDL's wait (the poll inside is resumed), so no wait
// lasts longer than this before the binding looks for one.
constexpr int SIGNAL_CHECK_MS = 100;
// The window's icon: the project's tile at scale 2.
constexpr int ICON_SCALE = 2;
constexpr int ICON_SIZE = ICON_TILE_SIZE * ICON_SCALE;

std::string title = "tilesmith";
bool opens_fullscreen = false;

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

// Why the X server of a local display (":N", "unix:N") did not answer, from
// its socket; "" for another display.
std::string x_socket_problem(const char* display) {
    const char* p = display;
    if (std::strncmp(p, "unix", 4) == 0) p += 4;
    if (*p != ':') return "";
    const std::string number(p + 1, std::strcspn(p + 1, "."));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
    const std::string path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    const bool connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    close(fd);
    if (connected) return "the server refused the connection";
    return path + ": " + std::strerror(error);
}

// The window system gives SDL no reason for a display it cannot open, so it
// is told from what the program was given.
std::string no_display_reason() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return "DISPLAY is not set";
    std::string why;
    if (x && *x) {
        why = std::string("cannot connect to the X server of DISPLAY=") + x;
        const std::string problem = x_socket_problem(x);
        if (!problem.empty()) why += " (" + problem + ")";
    }
    if (wayland && *wayland)
        why += (why.empty() ? "" : "; ") + std::string("cannot connect to the Wayland compositor of WAYLAND_DISPLAY=") +
               wayland;
    return why;
}

void set_icon(SDL_Window* w) {
    static uint8_t pixels[ICON_SIZE * ICON_SIZE * 4];
    icon_rgba(ICON_SCALE, pixels);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(w, icon);
    SDL_FreeSurface(icon);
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
                    window_size_changed(e.window.data1, e.window.data2);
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
        case SDL_DROPBEGIN:
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
        case SDL_DROPCOMPLETE:
            drop_event(e.drop);
            break;
        default:
            break;
    }
}

// SDL and the window, with stderr closed (see QuietStderr); "" when the
// window is open, else why not.
std::string create_window() {
    QuietStderr quiet;
    if (!init_video()) return no_display_reason();
    int width = 0, height = 0;
    opening_size(width, height, opens_fullscreen);
    window.shown = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE);
    if (!window.shown) {
        std::string why = std::string("the window could not be made: ") + SDL_GetError();
        SDL_Quit();
        return why;
    }
    return "";
}

}  // namespace

bool open_window() {
    SDL_LogSetOutputFunction(silent_log, nullptr);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The ending signals are the binding's own (system.cpp), not SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const std::string why = create_window();
    if (!why.empty()) {
        std::fprintf(stderr, "%s: no display could be opened: %s\n", program_invocation_short_name, why.c_str());
        return false;
    }
    SDL_SetWindowMinimumSize(window.shown, SCREEN_WIDTH, SCREEN_HEIGHT);
    set_icon(window.shown);
    window_opened(opens_fullscreen);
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
    keep_window_state(true);
    release_buttons();
    SDL_HideWindow(window.shown);
    window.hidden = window.shown;
    window.shown = nullptr;
}

void pump() {
    end_if_signalled();
    run_pass_step();
    if (!window.shown) return;
    keep_window_state(false);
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
    if (timeout_ms < 0 || timeout_ms > SIGNAL_CHECK_MS) timeout_ms = SIGNAL_CHECK_MS;
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, timeout_ms);
    end_if_signalled();
    run_pass_step();
    if (!got) return false;
    handle(e);
    return true;
}

void set_window_title(const char* new_title) {
    if (title == new_title) return;
    title = new_title;
    if (SDL_Window* w = window.shown ? window.shown : window.hidden) SDL_SetWindowTitle(w, new_title);
}

void frame_finished() {
    mouse_frame_shown();
    if (!window.shown) return;
    begin_frame();
    present();
    frame_shown();
}

}  // namespace platform::sdl
