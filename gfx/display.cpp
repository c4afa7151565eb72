#include "gfx/display.h"

#include <cstring>

#include "platform/devices.h"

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

void present_frame(const uint8_t* frame) {
    platform::VideoDevice& video = platform::video();
    for (int b = 0; b < BANK_COUNT; ++b) {
        const uint32_t p = static_cast<uint32_t>(b) << display_state.bank_shift;
        const int w = display_state.write_window;
        if (display_state.window_position[w] != p) {
            display_state.window_position[w] = p;
            video.set_window(static_cast<uint8_t>(w), static_cast<uint16_t>(p));
        }
        const int size = b == BANK_COUNT - 1 ? LAST_BANK_SIZE : platform::WINDOW_APERTURE_SIZE;
        std::memcpy(video.window_aperture(static_cast<uint8_t>(w)),
                    frame + b * platform::WINDOW_APERTURE_SIZE, size);
    }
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
