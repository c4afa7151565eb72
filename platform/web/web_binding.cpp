// The devices of platform/devices/devices.h in a web page.
//
// The editor runs unchanged, nested loops and all: it polls the mouse,
// presents frames and waits for the retrace as it did on DOS. The browser
// gives a page no way to block, so every wait of this binding yields to the
// browser through Emscripten's ASYNCIFY (the call stack is unwound, the
// browser runs its event loop, the stack is rewound), and the editor's code
// never learns that it was suspended.
//
// One frame of the page is one animation frame of the browser:
//
//   - frame_complete() converts the changed part of video memory through the
//     DAC into an RGBA image and draws it into the canvas (putImageData of
//     small rectangles). Only the rows the system names as written
//     (rows_written) are compared with the frame last drawn. At most one frame is drawn per animation frame: a
//     loop that presents faster (the menu, drags, the browser) yields until
//     the next one first, so a nested loop yields at every present.
//   - The retrace wait of the main loop yields until the next animation
//     frame: the bit reads as clear once after a frame was drawn, then the
//     next read yields and finds it set. So a turn of the main loop costs one
//     wakeup and one drawn frame.
//   - Repeated mouse queries without a frame in between (the editor's
//     wait-for-button loops, MOUSE_WAIT_LOOP_QUERIES of devices.h) yield
//     too, and so does a key wait.
//
// Input events queue up in the page (web_canvas.js) and are taken once per
// yield, so one pump per frame. A button pressed and released between two
// pumps still reads as held until the next pump, so a tap counts as one
// press of one turn.
//
// The pointer arrives as a screen pixel, mapped in the page from the
// canvas's displayed size as the SDL binding maps window coordinates (integer
// scale, rounded down also outside the image), and is kept in the driver's
// units within the ranges the editor set. A page cannot move the OS pointer:
// mouse_set_position places the drawn cursor there, and it stays there, also
// through presses and releases where the hand is, until the hand moves; then
// it is under the hand again.
#include "platform/web/web_binding.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/emulation/adapter.h"
#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"
#include "platform/emulation/presenting.h"
#include "platform/files/storage.h"

extern "C" {
// The screen's size for the JavaScript half, which asks before the program
// starts.
EMSCRIPTEN_KEEPALIVE int tilesmith_web_screen_width() { return platform::SCREEN_WIDTH; }
EMSCRIPTEN_KEEPALIVE int tilesmith_web_screen_height() { return platform::SCREEN_HEIGHT; }

// Implemented in web_canvas.js and web_storage.js.
void tilesmith_web_next_frame();
void tilesmith_web_sleep(uint32_t milliseconds);
int tilesmith_web_take_events(int32_t* events, int capacity);
void tilesmith_web_draw(const uint8_t* rgba, int x, int y, int width, int height);
void tilesmith_web_show(int graphics);
void tilesmith_web_write_text(const char* text);
void tilesmith_web_ended(int status);
void tilesmith_web_flush(const char* path);
void tilesmith_web_title(const char* title);
}

namespace platform {

void file_written(const char* path) { tilesmith_web_flush(path); }

}  // namespace platform

namespace platform::web {

namespace {

constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int VIDEO_MEMORY_SIZE = 1 << 20;


// The events web_canvas.js hands over, four numbers each.
constexpr int EVENT_POINTER = 1;  // screen x, screen y, buttons held
constexpr int EVENT_KEY = 2;      // key code; KeyBuffer::EXTENDED | scan code for an extended key
constexpr int EVENT_SHORTCUT = 3; // a SHORTCUT_ code of devices.h
constexpr int EVENT_BATCH = 64;

class Binding final : public VideoDevice,
                      public DacDevice,
                      public InputStatusDevice,
                      public MouseDevice,
                      public ConsoleDevice,
                      public ClockDevice,
                      public SystemDevice,
                      public DesktopDevice {
public:
    Binding()
        // Zeroed by new's (): in one memset, where a vector of a value is
        // filled byte by byte (6 ms of the page's start at -Os).
        : video_memory_(new uint8_t[VIDEO_MEMORY_SIZE]()),
          shown_(new uint8_t[SCREEN_BYTES]),
          rgba_(new uint32_t[SCREEN_BYTES]) {}

    Devices devices() {
        Devices d;
        d.video = this;
        d.dac = this;
        d.input_status = this;
        d.mouse = this;
        d.console = this;
        d.clock = this;
        d.system = this;
        d.desktop = this;
        return d;
    }

    // --- video adapter ---

    bool controller_info(uint8_t* info) override {
        vesa_controller_info(info);
        return true;
    }

    bool mode_info(uint16_t mode, uint8_t* info) override { return vesa_mode_info(mode, info); }

    uint16_t set_mode(uint16_t mode) override {
        if (mode != VBE_MODE_640x480x256) return VBE_STATUS_FAILED;
        windows_.mode_set();
        if (!graphics_) {
            graphics_ = true;
            // Zero from the start: cleared again only once it has been used.
            if (video_memory_used_) std::memset(video_memory_.get(), 0, VIDEO_MEMORY_SIZE);
            video_memory_used_ = true;
            full_redraw_ = true;
            tilesmith_web_show(1);
        }
        return VBE_STATUS_OK;
    }

    void set_window(uint8_t window, uint16_t position) override { windows_.set(window, position); }

    uint8_t* window_aperture(uint8_t window) override {
        return windows_.aperture(video_memory_.get(), VIDEO_MEMORY_SIZE, window);
    }

    void rows_written(uint16_t first_row, uint16_t row_count) override {
        const int end = std::min(SCREEN_HEIGHT, first_row + row_count);
        for (int y = first_row; y < end; ++y) written_[y] = true;
        written_first_ = std::min<int>(written_first_, first_row);
        written_last_ = std::max(written_last_, end - 1);
    }

    void frame_complete() override {
        wait_loop_.end_run();
        if (!graphics_) return;
        if (drawn_in_frame_) next_frame();
        present();
        drawn_in_frame_ = true;
    }

    void text_mode() override {
        graphics_ = false;
        buttons_ = pressed_ = 0;
        tilesmith_web_show(0);
    }

    // --- DAC ---

    void write_index(uint8_t index) override { dac_.write_index(index); }
    void write_data(uint8_t value) override { dac_.write_data(value); }

    // --- input status ---

    // The retrace wait reads until the bit is clear, then until it is set:
    // the first read after a set one finds it clear, and the next yields to
    // the next animation frame, where the retrace starts.
    uint8_t read() override {
        if (!retrace_.sleeps()) return 0;
        if (graphics_) next_frame();
        return STATUS_VERTICAL_RETRACE;
    }

    // --- mouse driver ---

    uint16_t reset() override {
        buttons_ = pressed_ = 0;
        pointer_.reset();
        return MOUSE_DRIVER_PRESENT;
    }

    void query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) override {
        // A wait loop (devices.h) yields to the next animation frame.
        if (graphics_ && wait_loop_.query_waits()) next_frame();
        buttons = static_cast<uint16_t>(buttons_ | pressed_);
        cx = static_cast<uint16_t>(pointer_.x);
        dx = static_cast<uint16_t>(pointer_.y);
    }

    void set_position(uint16_t cx, uint16_t dx) override {
        pointer_.x = cx;
        pointer_.y = dx;
        pointer_.clamp();
        placed_ = true;
    }

    void set_horizontal_range(uint16_t min, uint16_t max) override {
        pointer_.set_horizontal_range(min, max);
    }

    void set_vertical_range(uint16_t min, uint16_t max) override {
        pointer_.set_vertical_range(min, max);
    }

    // The pointer moves one screen pixel per pixel already; the ratio is
    // taken as given.
    void set_ratio(uint16_t, uint16_t) override {}

    // --- console ---

    int read_key() override {
        int k;
        if (keys_.pending_scan >= 0) {
            keys_.take(k);
            return k;
        }
        // Without the canvas there is no keyboard to read.
        if (!graphics_) return KEY_END_OF_INPUT;
        while (!keys_.take(k)) next_frame();
        return k;
    }

    // Keys still waiting in the page were typed before the call too.
    void flush_keys() override {
        pump();
        keys_.clear();
    }

    int read_shortcut() override { return shortcuts_.take(); }

    void write_text(const char* text) override { tilesmith_web_write_text(text); }

    // --- clock ---

    // Nothing is read while the editor pauses: the events wait in the page.
    void pause_ms(uint32_t milliseconds) override {
        tilesmith_web_sleep(milliseconds);
        drawn_in_frame_ = false;
        wait_loop_.end_run();
        pump();
    }

    uint32_t random_seed() override {
        return static_cast<uint32_t>(std::time(nullptr)) ^
               static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now() * 1000.0));
    }

    // The page's clock runs from the page's load, in fractions of a
    // millisecond.
    uint32_t ticks_ms() override {
        return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now()));
    }

    // --- system ---

    [[noreturn]] void end_program(int status) override {
        run_last_step();
        text_mode();
        program_ended(status);
        emscripten_force_exit(status);
    }

    // The page's title follows the window's.
    void set_title(const char* title) override { tilesmith_web_title(title); }

private:
    // Yields to the browser until its next animation frame, then takes the
    // events that arrived meanwhile.
    void next_frame() {
        tilesmith_web_next_frame();
        drawn_in_frame_ = false;
        wait_loop_.end_run();
        pump();
    }

    void pump() {
        run_pass_step();
        int32_t events[EVENT_BATCH * 4];
        uint16_t pressed = 0;
        for (;;) {
            const int n = tilesmith_web_take_events(events, EVENT_BATCH);
            for (int i = 0; i < n; ++i) {
                const int32_t* e = events + i * 4;
                if (e[0] == EVENT_POINTER) {
                    const bool moved = e[1] != hand_x_ || e[2] != hand_y_;
                    hand_x_ = e[1];
                    hand_y_ = e[2];
                    if (moved || !placed_) {
                        placed_ = false;
                        pointer_.set_pixel(hand_x_, hand_y_);
                    }
                    const uint16_t held = static_cast<uint16_t>(e[3] & 7);
                    pressed = static_cast<uint16_t>(pressed | (held & ~buttons_));
                    buttons_ = held;
                } else if (e[0] == EVENT_KEY) {
                    keys_.add(e[1]);
                } else if (e[0] == EVENT_SHORTCUT) {
                    shortcuts_.add(e[1]);
                }
            }
            if (n < EVENT_BATCH) break;
        }
        pressed_ = pressed;
    }

    // --- presenter ---

    // The colour of each index as the canvas's RGBA bytes, little-endian.
    void map_dac(uint32_t* colours) const {
        for (int i = 0; i < 256; ++i)
            colours[i] = 0xFF000000u | static_cast<uint32_t>(expand_dac(dac_.table[i][2])) << 16 |
                         static_cast<uint32_t>(expand_dac(dac_.table[i][1])) << 8 |
                         expand_dac(dac_.table[i][0]);
    }

    // Draws what changed since the frame last drawn, among the rows written:
    // for each band of consecutive changed rows, the columns from the first
    // to the last that changed in it. A changed colour table redraws
    // everything.
    void present() {
        if (!dac_.seen) {
            dac_.seen = true;
            uint32_t colours[256];
            map_dac(colours);
            if (std::memcmp(colours, colours_, sizeof colours) != 0) {
                std::memcpy(colours_, colours, sizeof colours);
                full_redraw_ = true;
            }
        }
        if (full_redraw_) {
            full_redraw_ = false;
            draw(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT);
        } else {
            for_each_changed_rect(video_memory_.get(), shown_.get(), SCREEN_WIDTH, written_,
                                  written_first_, written_last_, [this](const ScreenRect& r) {
                                      draw(r.left, r.top, r.right, r.bottom + 1);
                                  });
        }
        for (int y = written_first_; y <= written_last_; ++y) written_[y] = false;
        written_first_ = SCREEN_HEIGHT;
        written_last_ = -1;
    }

    // Columns left to right (both included) of rows first to end - 1.
    void draw(int left, int first, int right, int end) {
        const int width = right - left + 1;
        for (int y = first; y < end; ++y) {
            const size_t at = static_cast<size_t>(y) * SCREEN_WIDTH + left;
            std::memcpy(shown_.get() + at, video_memory_.get() + at, static_cast<size_t>(width));
            const uint8_t* src = shown_.get() + at;
            uint32_t* dest = rgba_.get() + at;
            for (int x = 0; x < width; ++x) dest[x] = colours_[src[x]];
        }
        tilesmith_web_draw(reinterpret_cast<const uint8_t*>(rgba_.get()), left, first, width,
                           end - first);
    }

    // Video adapter and presenter.
    bool graphics_ = false;
    std::unique_ptr<uint8_t[]> video_memory_;
    bool video_memory_used_ = false;
    // The frame last drawn into the canvas, and the same as the canvas holds
    // it; not cleared, since the first frame, drawn whole, writes them whole
    // (a start-up without 2.5 MB of clearing).
    std::unique_ptr<uint8_t[]> shown_;
    std::unique_ptr<uint32_t[]> rgba_;
    uint32_t colours_[256] = {};
    bool full_redraw_ = true;
    VideoWindows windows_;
    bool drawn_in_frame_ = false;
    RetraceReads retrace_;
    // The rows of video memory written since the last frame drawn.
    bool written_[SCREEN_HEIGHT] = {};
    int written_first_ = SCREEN_HEIGHT, written_last_ = -1;

    DacPorts dac_;

    // Mouse driver.
    DriverPointer pointer_;
    int hand_x_ = -1, hand_y_ = -1;  // the screen pixel of the last pointer event
    bool placed_ = false;             // set_position since the hand last moved
    uint16_t buttons_ = 0;            // held, as the last event said
    uint16_t pressed_ = 0;            // pressed since the pump before, held or not
    WaitLoop wait_loop_;

public:
    // --- the page as the desktop: files dropped on the canvas (page.js
    // brings them into the folder first); the page's own buttons stand for
    // a file chooser and a list of recent files ---

    ChooserAnswer ask_chooser(const ChooserRequest&, std::string& why) override {
        why = "the page brings files into the editor's folder with its Open file button";
        return ChooserAnswer::Absent;
    }
    ChooserAnswer chooser_answer(std::string& text) override {
        text = "no request";
        return ChooserAnswer::Failed;
    }
    void close_chooser() override {}
    // A drop the editor has not taken yet gives way to a later one.
    std::vector<std::string> take_dropped_files() override { return std::exchange(drop_, {}); }
    void add_recent_file(const std::string&, const std::string&) override {}

    void dropped(const char* name) { drop_.assign(1, name); }

private:
    std::vector<std::string> drop_;  // the file the page dropped, by its name in the folder
    KeyBuffer keys_;
    ShortcutQueue shortcuts_;
};

Binding* binding;

}  // namespace

void install_web_binding() {
    if (!binding) binding = new Binding;
    install(binding->devices());
}

void program_ended(int status) { tilesmith_web_ended(status); }

}  // namespace platform::web

// The first file of a drop on the canvas, by its name in the editor's
// folder, where the page (web/page.js) has brought them all: the editor
// opens it at its next turn, a tile file as its load command loads one and
// a picture in the pick screen.
extern "C" EMSCRIPTEN_KEEPALIVE void tilesmith_web_dropped(const char* name) {
    if (platform::web::binding) platform::web::binding->dropped(name);
}
