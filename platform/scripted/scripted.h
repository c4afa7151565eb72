// The headless binding used by the tests: scripted pointer, buttons and keys,
// recorded device calls, the frames as shown, and a virtual clock. A whole
// run of the editor goes through it in milliseconds.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"

namespace platform::scripted {

// Thrown by end_program (and when the script runs out), so that a test can
// run the program as a function and look at its state afterwards.
struct ProgramEnded {
    int status;
};

// The pointer in screen pixels and the buttons held, for one tick. The first
// mouse query after a frame is shown starts a new tick, and so does the
// query after every MOUSE_WAIT_LOOP_QUERIES of a wait loop (queries without
// a frame shown: devices.h), where the other bindings wait. So
// step k holds during the k-th turn of a loop that shows a frame per turn.
// When the script runs out at the start of a tick the program is ended as if
// the window had been closed.
struct Step {
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;
    std::function<void()> on_start;  // runs when the step becomes current
};

class Scripted final : public VideoDevice,
                       public DacDevice,
                       public InputStatusDevice,
                       public MouseDevice,
                       public ConsoleDevice,
                       public ClockDevice,
                       public SystemDevice,
                       public DesktopDevice {
public:
    static constexpr uint32_t REFRESH_US = 16667;
    static constexpr uint32_t RETRACE_US = 1000;
    static constexpr int VIDEO_MEMORY_SIZE = 1 << 20;
    static constexpr size_t KEY_BUFFER_SIZE = 15;

    Scripted();
    Devices devices();

    // --- script ---
    void step(int16_t x, int16_t y, uint8_t buttons = 0, int ticks = 1);
    void then(std::function<void()> action);  // runs at the start of the next step queued
    // Keys typed when a field asks for them, whenever that is: each byte one
    // key code. A flush does not drop them.
    void keys(const std::string& typed);
    void key(int code);
    // Keys typed at this moment, into the console's buffer of 15 as a
    // keyboard would: read before the keys above, dropped by a flush.
    void type_now(const std::string& typed);
    // A shortcut key pressed at this moment (SHORTCUT_UNDO, SHORTCUT_REDO).
    void shortcut_now(int code);
    // A key of the editor screen pressed at this moment, as a keyboard gives
    // it: the shortcut, and for a key that also types (a letter, an arrow,
    // Esc, F1) its typed code too, into the console's buffer of 15.
    void press_now(int shortcut);
    // Moves the pointer at once, outside the script (pushed into the range).
    void place(int16_t x, int16_t y);
    // Supplies steps once the queue is empty; returns false to end the script.
    std::function<bool(Step&)> generator;
    // Supplies keys once the typed keys run out; returns false to end.
    std::function<bool(int&)> key_generator;
    // Called whenever a frame is shown.
    std::function<void(Scripted&)> on_frame;
    // Called at the first retrace read after a frame is shown: only the main
    // loop waits for the retrace, so this marks the end of each editor turn.
    std::function<void(Scripted&)> on_turn_end;

    // --- the desktop (platform/devices/desktop.h) ---
    // The chooser's answers, one per request in order: each is Waiting until
    // its `polls`-th poll (the first for 0 or 1), then `answer` with `text`
    // (a path, or why); Absent or Failed with no polls come at once from
    // ask_chooser. With none left the session has no chooser (Absent).
    struct ChooserScript {
        ChooserAnswer answer = ChooserAnswer::Chosen;
        std::string text;
        int polls = 0;
    };
    std::deque<ChooserScript> chooser_script;
    std::vector<ChooserRequest> chooser_requests;  // every request asked
    int chooser_polls = 0;    // answers asked for while one was open
    int chooser_closes = 0;   // requests given up by the system
    bool chooser_open = false;
    // A drop on the window at this moment: the files, in order.
    void drop_now(std::vector<std::string> files);
    std::vector<std::pair<std::string, std::string>> recent_files;  // (path, type) handed over

    // --- adapter configuration ---
    uint8_t controller[CONTROLLER_INFO_SIZE] = {};
    uint8_t mode[MODE_INFO_SIZE] = {};
    bool controller_call_ok = true;
    bool mode_call_ok = true;
    uint16_t set_mode_result = VBE_STATUS_OK;
    uint16_t reset_result = MOUSE_DRIVER_PRESENT;
    void set_granularity_kb(uint16_t kb);
    void set_window_attributes(uint8_t a, uint8_t b);

    // --- what the program did ---
    std::vector<std::string> calls;                         // device calls, in order
    std::vector<std::pair<uint8_t, uint16_t>> window_moves;  // (window, position)
    std::vector<std::pair<uint16_t, uint8_t>> dac_writes;    // (port, value)
    std::vector<uint8_t> video_memory;
    uint8_t dac_table[256][3] = {};  // 6-bit values as programmed
    int frames_shown = 0;
    // The screen as shown: at every frame_complete the rows named by
    // rows_written since the last one are taken anew from video memory, as
    // a binding that shows what it is told would show them.
    std::vector<uint8_t> shown_frame;
    // The runs of rows (first, count) named for the last frame shown.
    std::vector<std::pair<uint16_t, uint16_t>> rows_shown;
    // When set (the default), every frame_complete also compares the whole
    // screen in video memory with shown_frame, and counts the frames in
    // which a row that was not named had changed, telling each to
    // report_rows_unnamed when that is set.
    bool check_rows_named = true;
    int frames_with_rows_unnamed = 0;
    static inline void (*report_rows_unnamed)(int frame) = nullptr;
    std::string console_output;
    int key_flushes = 0;
    bool in_text_mode = true;
    uint64_t now_us = 0;  // the virtual clock: each retrace read and pause moves it on
    uint64_t slept_ms = 0;
    std::vector<std::string> titles;  // every title set, in order
    // The pointer as the driver holds it (driver units) and the ranges.
    uint16_t driver_x = 0, driver_y = 0;
    uint16_t range_x_min = 0, range_x_max = SCREEN_WIDTH * MOUSE_UNITS_PER_PIXEL;
    uint16_t range_y_min = 0, range_y_max = SCREEN_HEIGHT * MOUSE_UNITS_PER_PIXEL;
    uint8_t buttons_held = 0;
    int mickey_h = 0, mickey_v = 0;
    uint32_t seed = 12345;

    // --- devices ---
    bool controller_info(uint8_t* info) override;
    bool mode_info(uint16_t mode, uint8_t* info) override;
    uint16_t set_mode(uint16_t mode) override;
    void set_window(uint8_t window, uint16_t position) override;
    uint8_t* window_aperture(uint8_t window) override;
    void rows_written(uint16_t first_row, uint16_t row_count) override;
    void frame_complete() override;
    void text_mode() override;
    void write_index(uint8_t index) override;
    void write_data(uint8_t value) override;
    uint8_t read() override;
    uint16_t reset() override;
    void query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) override;
    void set_position(uint16_t cx, uint16_t dx) override;
    void set_horizontal_range(uint16_t min, uint16_t max) override;
    void set_vertical_range(uint16_t min, uint16_t max) override;
    void set_ratio(uint16_t horizontal, uint16_t vertical) override;
    int read_key() override;
    void flush_keys() override;
    int read_shortcut() override;
    void write_text(const char* text) override;
    void pause_ms(uint32_t milliseconds) override;
    uint32_t random_seed() override;
    uint32_t ticks_ms() override;
    [[noreturn]] void end_program(int status) override;
    void set_title(const char* title) override;
    ChooserAnswer ask_chooser(const ChooserRequest& request, std::string& why) override;
    ChooserAnswer chooser_answer(std::string& text) override;
    void close_chooser() override;
    std::vector<std::string> take_dropped_files() override;
    void add_recent_file(const std::string& path, const std::string& mime_type) override;

private:
    void tick();
    void clamp_pointer();
    std::vector<std::pair<uint16_t, uint16_t>> rows_named_;
    std::deque<Step> steps_;
    std::deque<int> keys_;
    std::deque<int> typed_;
    std::deque<int> shortcuts_;
    std::deque<std::vector<std::string>> drops_;
    std::vector<std::function<void()>> pending_;
    uint32_t window_position_[2] = {0, 0};
    uint32_t granularity_bytes_ = 65536;
    WaitLoop wait_loop_;
    bool tick_due_ = true;
    bool turn_end_due_ = false;
    int dac_index_ = 0;
    int dac_component_ = 0;
};

}  // namespace platform::scripted
