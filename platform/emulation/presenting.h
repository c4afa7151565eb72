// How the bindings that show frames (the SDL window and the web page)
// present them, alike and with no library of their own: the DAC's 6-bit
// values as 8-bit ones, which parts of a frame to show anew, and the
// retrace bit as the main loop's wait reads it. Header-only, so that the
// unit tests use it without linking a binding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/devices/devices.h"

namespace platform {

// The VGA DAC holds 6 bits per component; the window shows 8.
inline uint8_t expand_dac(uint8_t value) {
    const uint8_t v = value & 0x3F;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// The first and last column (both included) at which two rows of `width`
// bytes differ; false when they do not differ.
inline bool changed_columns(const uint8_t* a, const uint8_t* b, int width, int& left, int& right) {
    auto word = [](const uint8_t* p) {
        uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    int l = 0;
    while (l + 8 <= width && word(a + l) == word(b + l)) l += 8;
    while (l < width && a[l] == b[l]) ++l;
    if (l == width) return false;
    int r = width;  // one past the last that differs
    while (r - 8 >= l && word(a + r - 8) == word(b + r - 8)) r -= 8;
    while (a[r - 1] == b[r - 1]) --r;
    left = l;
    right = r - 1;
    return true;
}

// A part of the screen to show anew: columns left to right, rows top to
// bottom, all included.
struct ScreenRect {
    int left, top, right, bottom;
};

// Calls rect(r) for every band of consecutive rows of `frame` that differ
// from `shown`, among the rows first_row to last_row for which written[row]
// is set (the others are known to be as shown), with the columns from the
// first to the last that differ in any row of the band.
template <typename Rect>
void for_each_changed_rect(const uint8_t* frame, const uint8_t* shown, int width,
                           const bool* written, int first_row, int last_row, Rect rect) {
    ScreenRect band{width, -1, -1, -1};
    for (int y = first_row; y <= last_row + 1; ++y) {
        int left = 0, right = -1;
        const bool changed = y <= last_row && written[y] &&
                             changed_columns(frame + y * width, shown + y * width, width, left, right);
        if (changed) {
            if (band.top < 0) band.top = y;
            band.bottom = y;
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
        } else if (band.top >= 0) {
            rect(band);
            band = ScreenRect{width, -1, -1, -1};
        }
    }
}

// The vertical retrace bit as the main loop's wait reads it (until clear,
// then until set): the reads alternate, clear first, and each read that
// finds it set first sleeps to the next frame time, the start of a refresh.
// So each wait sleeps once, to the next frame time, however long the turn
// before it took, and never spins.
struct RetraceReads {
    bool set_next = false;
    // Whether this read sleeps to the next frame time and then reads set.
    bool sleeps() {
        const bool set = set_next;
        set_next = !set_next;
        return set;
    }
};

}  // namespace platform
