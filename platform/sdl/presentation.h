// The arithmetic of the window binding that needs no SDL: where the 640 x 480
// image stands in a window of any size, how a window coordinate becomes a
// screen pixel, how the DAC's 6-bit values become 8-bit ones, which parts of a
// frame changed, and the timing of the display refresh (the presentation slots
// and the vertical retrace). Kept header-only so that the unit tests can use
// it without linking the binding.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/emulation/presenting.h"

namespace platform::sdl {


// The image at an integer scale, centred in the window (letterboxed). An
// offset is negative when the window is smaller than the image at scale 1.
struct Layout {
    int scale = 1;
    int offset_x = 0;
    int offset_y = 0;
};

// The largest integer scale at which 640 x 480 fits into width x height;
// at least 1.
inline int fitting_scale(int width, int height) {
    return std::max(1, std::min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
}

inline Layout layout_for(int window_width, int window_height) {
    Layout l;
    l.scale = fitting_scale(window_width, window_height);
    l.offset_x = (window_width - SCREEN_WIDTH * l.scale) / 2;
    l.offset_y = (window_height - SCREEN_HEIGHT * l.scale) / 2;
    return l;
}

// The screen pixel under a window coordinate, rounded down also left of and
// above the image (a captured pointer may report negative coordinates).
inline int to_screen(int window_coordinate, int offset, int scale) {
    const int d = window_coordinate - offset;
    return d >= 0 ? d / scale : -((-d + scale - 1) / scale);
}

// The window coordinate at the centre of a screen pixel, where a warped
// pointer lands so that it maps back onto the same pixel.
inline int to_window(int screen_coordinate, int offset, int scale) {
    return offset + screen_coordinate * scale + scale / 2;
}

// The display refresh as a grid of slots on a monotonic clock (nanoseconds):
// slot k starts at epoch + k * period. At most one frame is shown per slot,
// and the start of each slot is the start of a vertical retrace.
struct RefreshTiming {
    int64_t epoch = 0;
    int64_t period = 1'000'000'000 / 60;

    static RefreshTiming at(int hz, int64_t epoch_ns) {
        RefreshTiming t;
        t.epoch = epoch_ns;
        t.period = 1'000'000'000 / (hz > 0 ? hz : 60);
        return t;
    }
    int64_t phase(int64_t now) const {
        const int64_t p = (now - epoch) % period;
        return p < 0 ? p + period : p;
    }
    int64_t slot(int64_t now) const { return (now - epoch - phase(now)) / period; }
    int64_t slot_start(int64_t k) const { return epoch + k * period; }
    // The next frame time: the start of the slot after the one `now` is in.
    int64_t next_frame_time(int64_t now) const { return slot_start(slot(now) + 1); }
    // When a frame may be shown: now, if the last frame shown lies in an
    // earlier slot, else at the start of the following slot.
    int64_t show_time(int64_t now, int64_t last_slot) const {
        if (slot(now) > last_slot) return now;
        return slot_start(last_slot + 1);
    }
};

}  // namespace platform::sdl
