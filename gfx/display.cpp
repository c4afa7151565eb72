#include "gfx/display.h"

#include <algorithm>
#include <cstring>

#include "gfx/draw.h"
#include "gfx/frame_changes.h"
#include "platform/devices/devices.h"

namespace gfx {

DisplayState display_state;

namespace {

constexpr uint8_t WINDOW_PRESENT = 0x01;
constexpr uint8_t WINDOW_WRITABLE = 0x04;

bool writable(uint8_t attributes) {
    return (attributes & (WINDOW_PRESENT | WINDOW_WRITABLE)) == (WINDOW_PRESENT | WINDOW_WRITABLE);
}

[[noreturn]] void fail() {
    platform::video().text_mode();
    platform::end_program(255);
}

}  // namespace

void init_svga() {
    display_state = DisplayState{};
    forget_presented_frame();
    uint8_t controller[platform::CONTROLLER_INFO_SIZE] = {};
    if (!platform::video().controller_info(controller) || std::memcmp(controller, "VESA", 4) != 0)
        fail();

    uint8_t mode[platform::MODE_INFO_SIZE] = {};
    // A mode-information call that fails leaves nothing to choose a window
    // or a bank size from, so the mode counts as unavailable.
    if (!platform::video().mode_info(platform::VBE_MODE_640x480x256, mode)) fail();
    int window = 0;
    if (writable(mode[2])) window = 0;
    if (writable(mode[3])) window = 1;
    display_state.write_window = window;

    // A granularity that is not a power of two from 1 to 64 KB has no bank
    // shift; rather than loop forever the mode is taken as unavailable.
    const uint16_t granularity = static_cast<uint16_t>(mode[4] | (mode[5] << 8));
    int s = 0;
    while (s <= 6 && (64 >> s) != granularity) ++s;
    if (s > 6) fail();
    display_state.bank_shift = s;

    // Only AH = 01h counts as failure, whatever AL holds.
    const uint16_t ax = platform::video().set_mode(platform::VBE_MODE_640x480x256);
    if ((ax >> 8) == (platform::VBE_STATUS_FAILED >> 8)) fail();
}

// Each bank's window is placed as the cache says, and of the rows drawn
// since the last present (every row when the frame is new to video memory;
// gfx/frame_changes.h) the bank's bytes that differ from what video memory
// holds are copied through it. The device learns which rows changed, so
// that it looks only at those.
void present_frame(const uint8_t* frame) {
    platform::VideoDevice& video = platform::video();
    RowRun runs[MAX_ROW_RUNS];
    const int run_count = rows_to_present(frame, runs);
    bool changed[SCREEN_HEIGHT] = {};
    for (int b = 0; b < BANK_COUNT; ++b) {
        const uint32_t p = static_cast<uint32_t>(b) << display_state.bank_shift;
        const int w = display_state.write_window;
        if (display_state.window_position[w] != p) {
            display_state.window_position[w] = p;
            video.set_window(static_cast<uint8_t>(w), static_cast<uint16_t>(p));
        }
        const int size = b == BANK_COUNT - 1 ? LAST_BANK_SIZE : platform::WINDOW_APERTURE_SIZE;
        const int bank_start = b * platform::WINDOW_APERTURE_SIZE, bank_end = bank_start + size;
        uint8_t* window = video.window_aperture(static_cast<uint8_t>(w));
        for (int r = 0; r < run_count; ++r) {
            const int first = std::max(runs[r].first, bank_start / SCREEN_WIDTH);
            const int last = std::min(runs[r].first + runs[r].count, (bank_end - 1) / SCREEN_WIDTH + 1);
            for (int y = first; y < last; ++y) {
                // The part of row y in this bank.
                const int start = std::max(bank_start, y * SCREEN_WIDTH);
                const int length = std::min(bank_end, (y + 1) * SCREEN_WIDTH) - start;
                uint8_t* into = window + (start - bank_start);
                if (std::memcmp(into, frame + start, length) == 0) continue;
                std::memcpy(into, frame + start, length);
                changed[y] = true;
            }
        }
        if (frame_check.on) check_frame(window, frame + bank_start, size, "present_frame: a bank");
    }
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (!changed[y]) continue;
        int end = y + 1;
        while (end < SCREEN_HEIGHT && changed[end]) ++end;
        video.rows_written(static_cast<uint16_t>(y), static_cast<uint16_t>(end - y));
        y = end;
    }
    frame_presented(frame);
    video.frame_complete();
}

void wait_vertical_retrace() {
    platform::InputStatusDevice& status = platform::input_status();
    while (status.read() & platform::STATUS_VERTICAL_RETRACE) {
    }
    while (!(status.read() & platform::STATUS_VERTICAL_RETRACE)) {
    }
}

void restore_text_mode() { platform::video().text_mode(); }

}  // namespace gfx
