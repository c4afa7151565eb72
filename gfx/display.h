// The SVGA display: mode 101h (640 x 480, 256 colours) through a banked
// 64 KB window, and the vertical retrace that paces the main loop.
#pragma once

#include <cstdint>

namespace gfx {

inline constexpr int BANK_COUNT = 5;
inline constexpr int LAST_BANK_SIZE = 45056;  // 307200 - 4 * 65536

struct DisplayState {
    int write_window = 0;   // 0 = window A, 1 = window B
    int bank_shift = 0;     // granularity G in KB is 64 >> bank_shift
    uint32_t window_position[2] = {0, 0};
};

extern DisplayState display_state;

// Sets the mode; ends the program with status 255 when it cannot be set.
void init_svga();
void present_frame(const uint8_t* frame);
void wait_vertical_retrace();
void restore_text_mode();

}  // namespace gfx
