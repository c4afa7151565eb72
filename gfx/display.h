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
// Shows the 640 x 480 frame: bank by bank, the window moved only where the
// cache says it stands elsewhere, it copies into video memory the rows drawn
// since the last present (all rows when frame is new to video memory; see
// gfx/frame_changes.h) that differ from what is there, names those rows to
// the video device and tells it the frame is complete. Called by every loop
// each time a composed frame is to be seen; it does not wait.
void present_frame(const uint8_t* frame);
// Returns at the start of the next vertical retrace: the main loop's pace.
void wait_vertical_retrace();
void restore_text_mode();

}  // namespace gfx
