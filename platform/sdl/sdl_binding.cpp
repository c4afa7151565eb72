// The devices of platform/devices.h shown in an SDL2 window.
//
// How a frame reaches the window
// ------------------------------
// The editor composes every screen in its own 640 x 480 FrameBuffer of 8-bit
// colour indices and copies it, 64 KB bank by 64 KB bank, through the window
// aperture into `video_memory_` here, exactly as it would into the VESA
// window at 0xA0000 (window position * 64 KB granularity). The colour table
// is the VGA DAC: index and data writes, three 6-bit components per entry,
// kept in `dac_`. Nothing is shown while the copy runs.
//
// frame_complete() is the point where the picture is shown:
//
//   1. Pacing. The display refresh (the rate of the desktop's current mode,
//      60 Hz when it is unknown) is a grid of slots on the monotonic clock.
//      At most one frame reaches the window per slot: a frame completed
//      early sleeps until the next slot starts. The nested loops of the
//      editor (menu, drags, browser) present as fast as they run, so this is
//      what keeps them from spinning a core. The same grid drives the
//      vertical retrace bit of the input status register, so the main loop,
//      which waits for the retrace after each frame, gets one slot per turn.
//
//   2. Events are pumped (pointer, buttons, keys, resizes, the close request).
//
//   3. The DAC is turned into pixel values of the window surface: each 6-bit
//      component becomes (v << 2) | (v >> 4) and is mapped with SDL_MapRGB.
//
//   4. Video memory is compared row by row with the frame last shown
//      (`shown_`). Only the bands of rows that changed are converted: each
//      index goes through the pixel table and is repeated `scale` times
//      across and down (nearest-neighbour, done here), into the window
//      surface (SDL_GetWindowSurface, no renderer), and only those bands are
//      pushed with SDL_UpdateWindowSurfaceRects. The editor redraws its whole
//      screen every turn, but between two turns only the pointer and the
//      credits line change, so a turn usually pushes a few dozen rows.
//      A changed DAC, a new window size or an exposure redraws everything,
//      the letterbox borders in black included.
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
// borders are black. The pointer is tracked from SDL's mouse events only,
// converted from window coordinates with that same scale and offset (SDL's
// global mouse state is never used), and kept in the driver's units, 8 per
// screen pixel, within the ranges the editor set. Setting the position warps
// the OS pointer to the centre of that pixel, so the drawn cursor and the OS
// pointer agree. The OS pointer is hidden while it is over the image.
//
// The close request of the window is handled in one place, handle(), which
// every wait of the binding runs its events through: the program ends with
// status 0 from any screen, also from inside a key wait or a pause.
#include "platform/sdl/sdl_binding.h"

#include <SDL.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/devices.h"
#include "platform/sdl/presentation.h"

namespace platform::sdl {

namespace {

constexpr uint16_t MODE_640x480x256 = 0x0101;
constexpr uint16_t VBE_OK = 0x004F;
constexpr uint16_t VBE_FAILED = 0x014F;
constexpr uint16_t DRIVER_PRESENT = 0xFFFF;
constexpr int DRIVER_UNITS = 8;  // per screen pixel
constexpr int GRANULARITY = WINDOW_APERTURE_SIZE;
constexpr int VIDEO_MEMORY_SIZE = 1 << 20;
constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;

// A wait-for-button loop queries the mouse without showing frames; after this
// many queries in a row each further one sleeps until an event or WAIT_POLL_MS.
constexpr int QUERIES_BEFORE_WAIT = 8;
constexpr int WAIT_POLL_MS = 4;
// The BIOS keyboard buffer holds 15 keystrokes; further ones are dropped.
constexpr size_t KEY_BUFFER_SIZE = 15;
// Tries to open a display that is named but busy; 200 ms in all.
constexpr int INIT_ATTEMPTS = 5;
// A keystroke of an extended key: 0, then its scan code.
constexpr int EXTENDED = 0x100;

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;

int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleep_until(int64_t when_ns) {
    timespec t;
    t.tv_sec = static_cast<time_t>(when_ns / 1'000'000'000);
    t.tv_nsec = static_cast<long>(when_ns % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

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

// The PC scan code of a key that arrives as 0 and then that code; 0 for
// keys that are not extended keys.
int extended_scan_code(SDL_Keycode sym, uint16_t mod) {
    switch (sym) {
        case SDLK_UP: return 0x48;
        case SDLK_DOWN: return 0x50;
        case SDLK_LEFT: return 0x4B;
        case SDLK_RIGHT: return 0x4D;
        case SDLK_HOME: return 0x47;
        case SDLK_END: return 0x4F;
        case SDLK_PAGEUP: return 0x49;
        case SDLK_PAGEDOWN: return 0x51;
        case SDLK_INSERT: return 0x52;
        case SDLK_DELETE: return 0x53;
        case SDLK_F1: return 0x3B;
        case SDLK_F2: return 0x3C;
        case SDLK_F3: return 0x3D;
        case SDLK_F4: return 0x3E;
        case SDLK_F5: return 0x3F;
        case SDLK_F6: return 0x40;
        case SDLK_F7: return 0x41;
        case SDLK_F8: return 0x42;
        case SDLK_F9: return 0x43;
        case SDLK_F10: return 0x44;
        case SDLK_F11: return 0x85;
        case SDLK_F12: return 0x86;
        default: break;
    }
    // With Num Lock off the keypad is a second set of cursor keys; with it
    // on, its digits arrive as typed text.
    if (!(mod & KMOD_NUM)) {
        switch (sym) {
            case SDLK_KP_8: return 0x48;
            case SDLK_KP_2: return 0x50;
            case SDLK_KP_4: return 0x4B;
            case SDLK_KP_6: return 0x4D;
            case SDLK_KP_7: return 0x47;
            case SDLK_KP_1: return 0x4F;
            case SDLK_KP_9: return 0x49;
            case SDLK_KP_3: return 0x51;
            case SDLK_KP_0: return 0x52;
            case SDLK_KP_PERIOD: return 0x53;
            default: break;
        }
    }
    return 0;
}

// The single-byte code of a key that types no text; -1 for none (modifiers,
// and keys whose character comes as text input).
int key_code(const SDL_Keysym& k) {
    switch (k.sym) {
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_TAB: return KEY_TAB;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return KEY_ENTER;
        case SDLK_ESCAPE: return KEY_ESC;
        default: break;
    }
    const int scan = extended_scan_code(k.sym, k.mod);
    return scan ? EXTENDED | scan : -1;
}

class Binding final : public VideoDevice,
                      public DacDevice,
                      public InputStatusDevice,
                      public MouseDevice,
                      public ConsoleDevice,
                      public ClockDevice,
                      public SystemDevice {
public:
    Binding() : video_memory_(VIDEO_MEMORY_SIZE, 0), shown_(SCREEN_BYTES, 0) {}

    Devices devices() {
        Devices d;
        d.video = this;
        d.dac = this;
        d.input_status = this;
        d.mouse = this;
        d.console = this;
        d.clock = this;
        d.system = this;
        return d;
    }

    // --- video adapter ---

    bool controller_info(uint8_t* info) override {
        std::memset(info, 0, CONTROLLER_INFO_SIZE);
        std::memcpy(info, "VESA", 4);
        info[4] = 0x00;  // version 2.0
        info[5] = 0x02;
        return true;
    }

    bool mode_info(uint16_t mode, uint8_t* info) override {
        if (mode != MODE_640x480x256) return false;
        std::memset(info, 0, MODE_INFO_SIZE);
        auto word = [info](int at, uint16_t v) {
            info[at] = static_cast<uint8_t>(v & 0xFF);
            info[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        word(0, 0x009B);                   // supported, colour, graphics
        info[2] = 0x07;                    // window A: present, readable, writable
        info[3] = 0x00;                    // no window B
        word(4, GRANULARITY / 1024);       // granularity in KB
        word(6, WINDOW_APERTURE_SIZE / 1024);
        word(8, 0xA000);                   // window A segment
        word(16, SCREEN_WIDTH);            // bytes per scan line
        word(18, SCREEN_WIDTH);
        word(20, SCREEN_HEIGHT);
        info[22] = 8;                      // character cell
        info[23] = 16;
        info[24] = 1;                      // planes
        info[25] = 8;                      // bits per pixel
        info[26] = 1;                      // banks
        info[27] = 4;                      // packed pixel
        return true;
    }

    uint16_t set_mode(uint16_t mode) override {
        if (mode != MODE_640x480x256) return VBE_FAILED;
        if (window_) return VBE_OK;
        if (hidden_window_) {
            // Back from text mode: the same window again, cleared.
            window_ = hidden_window_;
            hidden_window_ = nullptr;
            SDL_ShowWindow(window_);
            std::fill(video_memory_.begin(), video_memory_.end(), 0);
            full_redraw_ = true;
            present();
            return VBE_OK;
        }
        return open_window() ? VBE_OK : VBE_FAILED;
    }

    void set_window(uint8_t window, uint16_t position) override {
        window_position_[window & 1] = position;
    }

    uint8_t* window_aperture(uint8_t window) override {
        // A position beyond video memory shows its last 64 KB rather than
        // memory that is not there.
        size_t offset = static_cast<size_t>(window_position_[window & 1]) * GRANULARITY;
        offset = std::min(offset, video_memory_.size() - WINDOW_APERTURE_SIZE);
        return video_memory_.data() + offset;
    }

    void frame_complete() override {
        queries_since_frame_ = 0;
        if (!window_) return;
        sleep_until(timing_.show_time(now_ns(), last_slot_));
        last_slot_ = timing_.slot(now_ns());
        pump();
        present();
    }

    void text_mode() override { hide_window(); }

    // --- DAC ---

    void write_index(uint8_t index) override {
        dac_index_ = index;
        dac_component_ = 0;
    }

    void write_data(uint8_t value) override {
        dac_[dac_index_][dac_component_] = value & 0x3F;
        dac_written_ = true;
        if (++dac_component_ == 3) {
            dac_component_ = 0;
            dac_index_ = (dac_index_ + 1) & 0xFF;
        }
    }

    // --- input status ---

    // Sleeps until the next change of the retrace bit (never more than one
    // refresh period) and then reads it, so a retrace wait sleeps instead of
    // spinning and still sees the start of the retrace at once. One sleep per
    // change rather than many short ones: every wake-up costs about 13 us of
    // CPU here, so 2 ms naps would cost some 0.6 % of a core.
    uint8_t read() override {
        sleep_until(timing_.next_transition(now_ns()));
        return timing_.in_retrace(now_ns()) ? STATUS_VERTICAL_RETRACE : 0;
    }

    // --- mouse driver ---

    uint16_t reset() override {
        buttons_ = 0;
        range_x_min_ = 0;
        range_x_max_ = SCREEN_WIDTH * DRIVER_UNITS - 1;
        range_y_min_ = 0;
        range_y_max_ = SCREEN_HEIGHT * DRIVER_UNITS - 1;
        driver_x_ = SCREEN_WIDTH / 2 * DRIVER_UNITS;
        driver_y_ = SCREEN_HEIGHT / 2 * DRIVER_UNITS;
        return DRIVER_PRESENT;
    }

    void query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) override {
        if (window_ && queries_since_frame_ >= QUERIES_BEFORE_WAIT) {
            // A wait that times out has pumped and found nothing.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, WAIT_POLL_MS)) {
                handle(e);
                pump();
            }
        } else {
            ++queries_since_frame_;
            pump();
        }
        buttons = buttons_;
        cx = static_cast<uint16_t>(driver_x_);
        dx = static_cast<uint16_t>(driver_y_);
    }

    void set_position(uint16_t cx, uint16_t dx) override {
        driver_x_ = cx;
        driver_y_ = dx;
        clamp_pointer();
        warp_pointer();
    }

    void set_horizontal_range(uint16_t min, uint16_t max) override {
        range_x_min_ = min;
        range_x_max_ = std::max(min, max);
        range_changed();
    }

    void set_vertical_range(uint16_t min, uint16_t max) override {
        range_y_min_ = min;
        range_y_max_ = std::max(min, max);
        range_changed();
    }

    // The OS pointer moves one screen pixel per pixel already; the ratio is
    // taken as given.
    void set_ratio(uint16_t, uint16_t) override {}

    // --- console ---

    int read_key() override {
        if (pending_scan_ >= 0) {
            const int k = pending_scan_;
            pending_scan_ = -1;
            return k;
        }
        if (!window_) return read_terminal_key();
        for (;;) {
            pump();
            if (!keys_.empty()) {
                const int k = keys_.front();
                keys_.pop_front();
                if (k & EXTENDED) {
                    pending_scan_ = k & 0xFF;
                    return 0;
                }
                return k;
            }
            SDL_Event e;
            if (SDL_WaitEvent(&e)) handle(e);
        }
    }

    void write_text(const char* text) override {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }

    // --- clock ---

    void pause_ms(uint32_t milliseconds) override {
        const int64_t end = now_ns() + static_cast<int64_t>(milliseconds) * 1'000'000;
        for (int64_t now = now_ns(); now < end; now = now_ns()) {
            if (!window_) {
                sleep_until(end);
                continue;
            }
            const int remaining_ms = static_cast<int>((end - now + 999'999) / 1'000'000);
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, remaining_ms)) handle(e);
        }
        pump();
    }

    uint32_t random_seed() override {
        return static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(now_ns());
    }

    // --- system ---

    // The window goes with the process: the X server destroys it when the
    // connection closes. Tearing SDL down here (SDL_DestroyWindow, SDL_Quit)
    // would race SDL's own wake-up message, sent over its second X connection
    // to the window while a wait dispatched the last event: when the server
    // handles it after the window is gone, Xlib reports BadWindow at
    // SDL_Quit, prints it and ends the process with status 1.
    [[noreturn]] void end_program(int status) override {
        hide_window();
        std::fflush(stdout);
        std::exit(status);
    }

private:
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
        window_ = SDL_CreateWindow("tilesmith", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                                   SDL_WINDOW_RESIZABLE);
        if (!window_) {
            SDL_Quit();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        layout_ = layout_for(w, h);
        pointer_hidden_ = true;
        SDL_ShowCursor(SDL_DISABLE);
        SDL_StartTextInput();

        SDL_DisplayMode mode;
        int hz = 0;
        if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0)
            hz = mode.refresh_rate;
        timing_ = RefreshTiming::at(hz, now_ns());
        last_slot_ = -1;

        std::fill(video_memory_.begin(), video_memory_.end(), 0);
        std::fill(shown_.begin(), shown_.end(), 0);
        surface_ = nullptr;
        present();
        return true;
    }

    // A busy X server may refuse a connection for a moment (its queue of
    // connections full: EAGAIN), and SDL then falls back to a driver that
    // shows nothing. So a display that is named gets a few more tries.
    static bool init_video() {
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

    // With no display to open, SDL falls back to drivers that draw into
    // memory only; they count as no display unless asked for by name
    // (SDL_VIDEODRIVER).
    static bool shows_on_a_display() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver) return false;
        if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        return asked && std::strstr(asked, driver);
    }

    // Text mode: the window is hidden and the console is the terminal again.
    // It is kept, not destroyed, for the reason given at end_program.
    void hide_window() {
        if (!window_) return;
        if (buttons_) SDL_CaptureMouse(SDL_FALSE);
        buttons_ = 0;
        SDL_HideWindow(window_);
        hidden_window_ = window_;
        window_ = nullptr;
    }

    void pump() {
        if (!window_) return;
        // One pump of the X connection, then the queue drained without
        // pumping again for every event (SDL_PollEvent would).
        SDL_PumpEvents();
        SDL_Event e;
        while (window_ && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            handle(e);
    }

    // Every event of the binding passes here, whichever wait picked it up.
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                end_program(0);
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        end_program(0);
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        layout_ = layout_for(e.window.data1, e.window.data2);
                        redraw_shown();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        redraw_shown();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                pointer_from_window(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                pointer_from_window(e.button.x, e.button.y);
                button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_KEYDOWN: {
                const int k = key_code(e.key.keysym);
                if (k >= 0) buffer_key(k);
                break;
            }
            case SDL_TEXTINPUT:
                for (const char* c = e.text.text; *c; ++c) {
                    const unsigned char b = static_cast<unsigned char>(*c);
                    if (b < 0x80) buffer_key(b);
                }
                break;
            default:
                break;
        }
    }

    void buffer_key(int k) {
        if (keys_.size() < KEY_BUFFER_SIZE) keys_.push_back(k);
    }

    void button(uint8_t which, bool down) {
        uint16_t bit = 0;
        if (which == SDL_BUTTON_LEFT) bit = 1;
        if (which == SDL_BUTTON_RIGHT) bit = 2;
        if (which == SDL_BUTTON_MIDDLE) bit = 4;
        const uint16_t before = buttons_;
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        // Held buttons keep the pointer reported outside the window, so a
        // drag released outside it still ends.
        if (!before && buttons_) SDL_CaptureMouse(SDL_TRUE);
        if (before && !buttons_) SDL_CaptureMouse(SDL_FALSE);
    }

    void pointer_from_window(int wx, int wy) {
        const int x = to_screen(wx, layout_.offset_x, layout_.scale);
        const int y = to_screen(wy, layout_.offset_y, layout_.scale);
        driver_x_ = x * DRIVER_UNITS;
        driver_y_ = y * DRIVER_UNITS;
        clamp_pointer();
        const bool over_image = x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
        if (over_image != pointer_hidden_) {
            pointer_hidden_ = over_image;
            SDL_ShowCursor(over_image ? SDL_DISABLE : SDL_ENABLE);
        }
    }

    bool clamp_pointer() {
        const int x = std::clamp(driver_x_, range_x_min_, range_x_max_);
        const int y = std::clamp(driver_y_, range_y_min_, range_y_max_);
        const bool moved = x != driver_x_ || y != driver_y_;
        driver_x_ = x;
        driver_y_ = y;
        return moved;
    }

    // A range that excludes the pointer pulls it in, as the driver does; the
    // OS pointer follows so that it stays under the drawn cursor.
    void range_changed() {
        if (clamp_pointer()) warp_pointer();
    }

    void warp_pointer() {
        if (!window_) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const int wx = to_window(driver_x_ / DRIVER_UNITS, layout_.offset_x, layout_.scale);
        const int wy = to_window(driver_y_ / DRIVER_UNITS, layout_.offset_y, layout_.scale);
        SDL_WarpMouseInWindow(window_, std::clamp(wx, 0, std::max(0, w - 1)),
                              std::clamp(wy, 0, std::max(0, h - 1)));
    }

    int read_terminal_key() {
        std::fflush(stdout);
        termios saved;
        const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
        if (tty) {
            termios raw = saved;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        }
        unsigned char c = 0;
        ssize_t got;
        do {
            got = ::read(STDIN_FILENO, &c, 1);
        } while (got < 0 && errno == EINTR);
        if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        return got == 1 ? c : KEY_END_OF_INPUT;
    }

    // --- presenter ---

    // The window surface, fetched anew when SDL replaced it (after a resize).
    bool fetch_surface() {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return false;
        if (s != surface_ || s->w != surface_w_ || s->h != surface_h_) {
            surface_ = s;
            surface_w_ = s->w;
            surface_h_ = s->h;
            layout_ = layout_for(s->w, s->h);
            full_redraw_ = true;
            // The columns of the surface that show the image, and the
            // screen column each of them shows.
            const int x0 = std::max(0, layout_.offset_x);
            const int x1 = std::min(s->w, layout_.offset_x + SCREEN_WIDTH * layout_.scale);
            column_first_ = x0;
            column_source_.clear();
            for (int c = x0; c < x1; ++c)
                column_source_.push_back(static_cast<uint16_t>((c - layout_.offset_x) / layout_.scale));
        }
        return true;
    }

    void map_dac(uint32_t* pixels) const {
        for (int i = 0; i < 256; ++i)
            pixels[i] = SDL_MapRGB(surface_->format, expand_dac(dac_[i][0]), expand_dac(dac_[i][1]),
                                   expand_dac(dac_[i][2]));
    }

    // Shows video memory: the changed bands of rows, or everything when the
    // colours or the surface changed.
    void present() {
        if (!fetch_surface()) return;
        if (dac_written_ || full_redraw_) {
            dac_written_ = false;
            uint32_t pixels[256];
            map_dac(pixels);
            if (std::memcmp(pixels, shown_pixels_, sizeof pixels) != 0) {
                std::memcpy(shown_pixels_, pixels, sizeof pixels);
                full_redraw_ = true;
            }
        }
        if (full_redraw_) {
            std::memcpy(shown_.data(), video_memory_.data(), SCREEN_BYTES);
            draw_all();
            return;
        }
        rects_.clear();
        for_each_changed_band(video_memory_.data(), shown_.data(), SCREEN_WIDTH, SCREEN_HEIGHT,
                              [this](int first, int count) {
                                  std::memcpy(shown_.data() + first * SCREEN_WIDTH,
                                              video_memory_.data() + first * SCREEN_WIDTH,
                                              static_cast<size_t>(count) * SCREEN_WIDTH);
                                  draw_rows(first, count);
                              });
        if (!rects_.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }

    // Redraws the frame last shown, for a resized or uncovered window; also
    // while the editor waits for a key and shows no frames.
    void redraw_shown() {
        if (!window_ || !fetch_surface()) return;
        map_dac(shown_pixels_);
        draw_all();
    }

    void draw_all() {
        full_redraw_ = false;
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        rects_.clear();
        draw_rows(0, SCREEN_HEIGHT);
        SDL_UpdateWindowSurface(window_);
    }

    // Converts rows first .. first + count - 1 of the frame last shown into
    // the surface and notes the rectangle they cover.
    void draw_rows(int first, int count) {
        const int s = layout_.scale;
        const int y0 = std::max(0, layout_.offset_y + first * s);
        const int y1 = std::min(surface_->h, layout_.offset_y + (first + count) * s);
        const int width = static_cast<int>(column_source_.size());
        if (y0 >= y1 || width == 0) return;
        if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
        const int bpp = surface_->format->BytesPerPixel;
        uint8_t* base = static_cast<uint8_t*>(surface_->pixels) + column_first_ * bpp;
        const uint16_t* source = column_source_.data();
        int converted = -1;  // the screen row last converted, and where
        uint8_t* converted_at = nullptr;
        for (int y = y0; y < y1; ++y) {
            const int row = (y - layout_.offset_y) / s;
            uint8_t* dest = base + static_cast<ptrdiff_t>(y) * surface_->pitch;
            if (row == converted) {
                std::memcpy(dest, converted_at, static_cast<size_t>(width) * bpp);
                continue;
            }
            const uint8_t* src = shown_.data() + row * SCREEN_WIDTH;
            if (bpp == 4) {
                uint32_t* d = reinterpret_cast<uint32_t*>(dest);
                for (int c = 0; c < width; ++c) d[c] = shown_pixels_[src[source[c]]];
            } else if (bpp == 2) {
                uint16_t* d = reinterpret_cast<uint16_t*>(dest);
                for (int c = 0; c < width; ++c)
                    d[c] = static_cast<uint16_t>(shown_pixels_[src[source[c]]]);
            } else {
                for (int c = 0; c < width; ++c)
                    std::memcpy(dest + c * bpp, &shown_pixels_[src[source[c]]], bpp);
            }
            converted = row;
            converted_at = dest;
        }
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        rects_.push_back(SDL_Rect{column_first_, y0, width, y1 - y0});
    }

    // Video adapter and presenter.
    SDL_Window* window_ = nullptr;         // shown: graphics mode
    SDL_Window* hidden_window_ = nullptr;  // after text mode
    SDL_Surface* surface_ = nullptr;
    int surface_w_ = 0, surface_h_ = 0;
    Layout layout_;
    std::vector<uint8_t> video_memory_;
    std::vector<uint8_t> shown_;  // the frame last pushed to the window
    uint32_t shown_pixels_[256] = {};
    bool full_redraw_ = true;
    int column_first_ = 0;
    std::vector<uint16_t> column_source_;
    std::vector<SDL_Rect> rects_;
    uint32_t window_position_[2] = {0, 0};
    RefreshTiming timing_ = RefreshTiming::at(60, now_ns());
    int64_t last_slot_ = -1;

    // DAC.
    uint8_t dac_[256][3] = {};
    int dac_index_ = 0;
    int dac_component_ = 0;
    bool dac_written_ = true;

    // Mouse driver, in driver units.
    int driver_x_ = 0, driver_y_ = 0;
    int range_x_min_ = 0, range_x_max_ = SCREEN_WIDTH * DRIVER_UNITS - 1;
    int range_y_min_ = 0, range_y_max_ = SCREEN_HEIGHT * DRIVER_UNITS - 1;
    uint16_t buttons_ = 0;
    bool pointer_hidden_ = false;
    int queries_since_frame_ = 0;

    // Keyboard.
    std::deque<int> keys_;
    int pending_scan_ = -1;
};

Binding* binding;

}  // namespace

void install_sdl_binding() {
    if (!binding) binding = new Binding;
    install(binding->devices());
}

}  // namespace platform::sdl
