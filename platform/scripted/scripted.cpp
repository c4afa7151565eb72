#include "platform/scripted/scripted.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform::scripted {

Scripted::Scripted() : video_memory(VIDEO_MEMORY_SIZE, 0), shown_frame(SCREEN_WIDTH * SCREEN_HEIGHT, 0) {
    std::memcpy(controller, "VESA", 4);
    set_window_attributes(0x07, 0x00);
    set_granularity_kb(64);
}

Devices Scripted::devices() {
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

void Scripted::step(int16_t x, int16_t y, uint8_t buttons, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        Step s;
        s.x = x;
        s.y = y;
        s.buttons = buttons;
        if (i == 0 && !pending_.empty()) {
            auto actions = std::move(pending_);
            pending_.clear();
            s.on_start = [actions] {
                for (auto& a : actions) a();
            };
        }
        steps_.push_back(std::move(s));
    }
}

void Scripted::then(std::function<void()> action) { pending_.push_back(std::move(action)); }

void Scripted::keys(const std::string& typed) {
    for (unsigned char c : typed) keys_.push_back(c);
}

void Scripted::key(int code) { keys_.push_back(code); }

void Scripted::type_now(const std::string& typed) {
    for (unsigned char c : typed)
        if (typed_.size() < KEY_BUFFER_SIZE) typed_.push_back(c);
}

void Scripted::shortcut_now(int code) {
    if (shortcuts_.size() < KEY_BUFFER_SIZE) shortcuts_.push_back(code);
}

void Scripted::press_now(int shortcut) {
    shortcut_now(shortcut);
    const auto type = [this](int code) {
        if (typed_.size() < KEY_BUFFER_SIZE) typed_.push_back(code);
    };
    if (shortcut & SHORTCUT_EXTENDED) {
        type(KEY_EXTENDED);
        type(shortcut & 0xFF);
    } else if (shortcut == SHORTCUT_ESC || shortcut >= ' ') {
        type(shortcut);
    }
}

void Scripted::place(int16_t x, int16_t y) {
    tick_due_ = false;
    wait_loop_.end_run();
    driver_x = static_cast<uint16_t>(std::max(0, x * MOUSE_UNITS_PER_PIXEL));
    driver_y = static_cast<uint16_t>(std::max(0, y * MOUSE_UNITS_PER_PIXEL));
    clamp_pointer();
}

void Scripted::set_granularity_kb(uint16_t kb) {
    mode[4] = static_cast<uint8_t>(kb & 0xFF);
    mode[5] = static_cast<uint8_t>(kb >> 8);
}

void Scripted::set_window_attributes(uint8_t a, uint8_t b) {
    mode[2] = a;
    mode[3] = b;
}

// The pointer moves to the position of each new step, pushed against the
// edges of the range as a real mouse would be.
void Scripted::tick() {
    tick_due_ = false;
    Step s;
    if (!steps_.empty()) {
        s = std::move(steps_.front());
        steps_.pop_front();
    } else if (!generator || !generator(s)) {
        calls.push_back("script.end");
        end_program(0);
    }
    buttons_held = s.buttons;
    driver_x = static_cast<uint16_t>(std::max(0, s.x * MOUSE_UNITS_PER_PIXEL));
    driver_y = static_cast<uint16_t>(std::max(0, s.y * MOUSE_UNITS_PER_PIXEL));
    clamp_pointer();
    if (s.on_start) s.on_start();
    // A wait for a button polls the mouse without showing frames: each
    // tick is a pass of it.
    run_pass_step();
}

void Scripted::clamp_pointer() {
    driver_x = std::clamp(driver_x, range_x_min, std::max(range_x_min, range_x_max));
    driver_y = std::clamp(driver_y, range_y_min, std::max(range_y_min, range_y_max));
}

bool Scripted::controller_info(uint8_t* info) {
    calls.push_back("video.controller_info");
    if (!controller_call_ok) return false;
    std::memcpy(info, controller, CONTROLLER_INFO_SIZE);
    return true;
}

bool Scripted::mode_info(uint16_t m, uint8_t* info) {
    calls.push_back("video.mode_info " + std::to_string(m));
    if (!mode_call_ok) return false;
    std::memcpy(info, mode, MODE_INFO_SIZE);
    const uint16_t kb = static_cast<uint16_t>(mode[4] | (mode[5] << 8));
    granularity_bytes_ = kb ? kb * 1024u : 65536u;
    return true;
}

uint16_t Scripted::set_mode(uint16_t m) {
    calls.push_back("video.set_mode " + std::to_string(m));
    if ((set_mode_result >> 8) != 0x01) {  // AH = 01h: failed
        in_text_mode = false;
        // A mode set leaves both windows at the start of video memory.
        window_position_[0] = window_position_[1] = 0;
    }
    return set_mode_result;
}

void Scripted::set_window(uint8_t window, uint16_t position) {
    window_moves.emplace_back(window, position);
    window_position_[window & 1] = position;
}

uint8_t* Scripted::window_aperture(uint8_t window) {
    size_t offset = static_cast<size_t>(window_position_[window & 1]) * granularity_bytes_;
    offset = std::min(offset, video_memory.size() - WINDOW_APERTURE_SIZE);
    return video_memory.data() + offset;
}

void Scripted::rows_written(uint16_t first_row, uint16_t row_count) {
    rows_named_.emplace_back(first_row, row_count);
}

void Scripted::frame_complete() {
    ++frames_shown;
    constexpr size_t ROW = SCREEN_WIDTH;
    const size_t rows = shown_frame.size() / ROW;
    for (auto [first, count] : rows_named_) {
        const size_t end = std::min<size_t>(rows, size_t{first} + count);
        if (first < end)
            std::memcpy(shown_frame.data() + first * ROW, video_memory.data() + first * ROW,
                        (end - first) * ROW);
    }
    rows_shown = std::move(rows_named_);
    rows_named_.clear();
    if (check_rows_named &&
        std::memcmp(shown_frame.data(), video_memory.data(), shown_frame.size()) != 0) {
        ++frames_with_rows_unnamed;
        if (report_rows_unnamed) report_rows_unnamed(frames_shown);
    }
    if (on_frame) on_frame(*this);
    wait_loop_.end_run();
    tick_due_ = true;
    turn_end_due_ = true;
    run_pass_step();
}

void Scripted::text_mode() {
    calls.push_back("video.text_mode");
    in_text_mode = true;
}

void Scripted::write_index(uint8_t index) {
    dac_writes.emplace_back(0x3C8, index);
    dac_index_ = index;
    dac_component_ = 0;
}

void Scripted::write_data(uint8_t value) {
    dac_writes.emplace_back(0x3C9, value);
    dac_table[dac_index_][dac_component_] = value & 0x3F;
    if (++dac_component_ == 3) {
        dac_component_ = 0;
        dac_index_ = (dac_index_ + 1) & 0xFF;
    }
}

uint8_t Scripted::read() {
    if (turn_end_due_) {
        turn_end_due_ = false;
        if (on_turn_end) on_turn_end(*this);
    }
    now_us += 100;
    return (now_us % REFRESH_US) < RETRACE_US ? STATUS_VERTICAL_RETRACE : 0;
}

uint16_t Scripted::reset() {
    calls.push_back("mouse.reset");
    return reset_result;
}

void Scripted::query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) {
    const bool waits = wait_loop_.query_waits();
    if (tick_due_ || waits) tick();
    buttons = buttons_held;
    cx = driver_x;
    dx = driver_y;
}

void Scripted::set_position(uint16_t cx, uint16_t dx) {
    calls.push_back("mouse.set_position " + std::to_string(cx) + " " + std::to_string(dx));
    driver_x = cx;
    driver_y = dx;
    clamp_pointer();
}

void Scripted::set_horizontal_range(uint16_t min, uint16_t max) {
    calls.push_back("mouse.horizontal_range " + std::to_string(min) + " " + std::to_string(max));
    range_x_min = min;
    range_x_max = max;
    clamp_pointer();
}

void Scripted::set_vertical_range(uint16_t min, uint16_t max) {
    calls.push_back("mouse.vertical_range " + std::to_string(min) + " " + std::to_string(max));
    range_y_min = min;
    range_y_max = max;
    clamp_pointer();
}

void Scripted::set_ratio(uint16_t horizontal, uint16_t vertical) {
    calls.push_back("mouse.ratio " + std::to_string(horizontal) + " " + std::to_string(vertical));
    mickey_h = horizontal;
    mickey_v = vertical;
}

int Scripted::read_key() {
    run_pass_step();
    if (!typed_.empty()) {
        const int k = typed_.front();
        typed_.pop_front();
        return k;
    }
    if (keys_.empty()) {
        int k;
        if (key_generator && key_generator(k)) return k;
        if (in_text_mode) return KEY_END_OF_INPUT;
        calls.push_back("script.end");
        end_program(0);
    }
    const int k = keys_.front();
    keys_.pop_front();
    return k;
}

void Scripted::flush_keys() {
    ++key_flushes;
    typed_.clear();
}

int Scripted::read_shortcut() {
    if (shortcuts_.empty()) return SHORTCUT_NONE;
    const int s = shortcuts_.front();
    shortcuts_.pop_front();
    return s;
}

void Scripted::write_text(const char* text) {
    calls.push_back("console.write");
    console_output += text;
}

void Scripted::pause_ms(uint32_t milliseconds) {
    now_us += static_cast<uint64_t>(milliseconds) * 1000;
    slept_ms += milliseconds;
    run_pass_step();
}

uint32_t Scripted::random_seed() { return seed; }

uint32_t Scripted::ticks_ms() { return static_cast<uint32_t>(now_us / 1000); }

void Scripted::end_program(int status) {
    calls.push_back("system.end " + std::to_string(status));
    run_last_step();
    throw ProgramEnded{status};
}

void Scripted::set_title(const char* title) { titles.emplace_back(title); }

}  // namespace platform::scripted

namespace platform::scripted {

void Scripted::drop_now(std::vector<std::string> files) { drops_.push_back(std::move(files)); }

// Absent and Failed after no polls come at once, as a desktop without a
// bus answers; every other answer after one poll at least.
ChooserAnswer Scripted::ask_chooser(const ChooserRequest& request, std::string& why) {
    calls.push_back("desktop.ask_chooser");
    chooser_requests.push_back(request);
    if (chooser_script.empty()) {
        why = "no chooser in the script";
        return ChooserAnswer::Absent;
    }
    const ChooserScript& next = chooser_script.front();
    if (next.polls == 0 && (next.answer == ChooserAnswer::Absent || next.answer == ChooserAnswer::Failed)) {
        why = next.text;
        const ChooserAnswer a = next.answer;
        chooser_script.pop_front();
        return a;
    }
    chooser_open = true;
    return ChooserAnswer::Waiting;
}

ChooserAnswer Scripted::chooser_answer(std::string& text) {
    if (!chooser_open || chooser_script.empty()) {
        text = "no request";
        return ChooserAnswer::Failed;
    }
    ++chooser_polls;
    ChooserScript& next = chooser_script.front();
    if (next.polls-- > 1) return ChooserAnswer::Waiting;
    const ChooserAnswer a = next.answer;
    text = next.text;
    chooser_script.pop_front();
    chooser_open = false;
    return a;
}

void Scripted::close_chooser() {
    calls.push_back("desktop.close_chooser");
    ++chooser_closes;
    if (chooser_open && !chooser_script.empty()) chooser_script.pop_front();
    chooser_open = false;
}

std::vector<std::string> Scripted::take_dropped_files() {
    if (drops_.empty()) return {};
    std::vector<std::string> files = std::move(drops_.front());
    drops_.pop_front();
    return files;
}

void Scripted::add_recent_file(const std::string& path, const std::string& mime_type) {
    recent_files.emplace_back(path, mime_type);
}

}  // namespace platform::scripted
