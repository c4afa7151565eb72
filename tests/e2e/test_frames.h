// The frames that `sdl_probe frames` shows and `screen_check frame` expects:
// frame 0 a pattern of every colour, frame 1 the same with a band of rows
// and the last pixel changed (only those rows are new), frame 2 the same
// picture with DAC entry 0 reprogrammed (every pixel may change colour).
#pragma once

#include <cstdint>

namespace test_frames {

inline constexpr int COUNT = 3;
// Entry 0 in frame 2, 6-bit red, green, blue.
inline constexpr uint8_t FRAME2_ENTRY0[3] = {63, 8, 0};

inline uint8_t pixel(int frame, int x, int y) {
    if (frame >= 1 && y >= 100 && y < 132) return 254;
    if (frame >= 1 && x == 639 && y == 479) return 255;
    if (y < 240) return static_cast<uint8_t>(x * 256 / 640);
    return static_cast<uint8_t>((y * 7 + x) & 0xFF);
}

}  // namespace test_frames
