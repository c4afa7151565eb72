#include "gfx/screen_passes.h"

#include <cstring>

namespace gfx {

namespace {

// The pixels under the last overlay drawn: where, in which buffer, and what
// lay there.
struct UnderOverlay {
    const uint8_t* buffer = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    uint8_t pixels[OVERLAY_SIDE * OVERLAY_SIDE];
};
UnderOverlay under;

}  // namespace

void save_under_overlay(const uint8_t* buffer, int x, int y, int width, int height) {
    under.buffer = buffer;
    under.x = x;
    under.y = y;
    under.width = width < OVERLAY_SIDE ? width : OVERLAY_SIDE;
    under.height = height < OVERLAY_SIDE ? height : OVERLAY_SIDE;
    for (int j = 0; j < under.height; ++j)
        std::memcpy(under.pixels + j * OVERLAY_SIDE, buffer + (y + j) * SCREEN_WIDTH + x, static_cast<size_t>(under.width));
}

bool ScreenPasses::take_overlay_off(uint8_t* frame, int x1, int y1, int x2, int y2) {
    if (!drawn || frame_drawings() != drawings || frame != under.buffer) return false;
    if (under.width == 0 || under.height == 0) return true;
    if (under.x < x1 || under.y < y1 || under.x + under.width - 1 > x2 || under.y + under.height - 1 > y2)
        return false;
    for (int j = 0; j < under.height; ++j)
        std::memcpy(frame + (under.y + j) * SCREEN_WIDTH + under.x, under.pixels + j * OVERLAY_SIDE,
                    static_cast<size_t>(under.width));
    note_rows_drawn(frame, under.y, under.y + under.height - 1);
    return true;
}

void ScreenPasses::pass_drawn() {
    drawn = true;
    drawings = frame_drawings();
}

}  // namespace gfx
