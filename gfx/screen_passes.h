// A screen's passes over the frame, at the floor: the one place that decides
// what a pass must draw anew.
//
// Every interactive loop draws its picture, draws the cursor over it and
// presents. When nothing the picture shows changed since the last pass and
// nothing else drew into the frame meanwhile (gfx/frame_changes.h counts the
// drawings), the frame still holds last pass's picture with last pass's
// cursor over it: taking that cursor off again (the pixels saved beneath it,
// save_under_overlay) leaves the picture as composing it anew would, and
// present_frame then copies only the rows that really changed. The screen
// only says what it draws: a picture that changed (COMPOSED_ANEW) or the same
// as last pass (NOTHING_NEW). ScreenPasses decides, and falls back to
// composing whenever taking off cannot give the same frame (the first pass,
// another screen or a drag drew in between, the cursor lies outside the box).
//
// A new screen's loop, one wakeup and only its changed rows a frame:
//
//     gfx::ScreenPasses passes;
//     for (;;) {
//         passes.draw(FrameBuffer, 0, 0, 639, 479, gfx::NOTHING_NEW, compose_my_picture, "my screen");
//         input::draw_mouse_cursor(FrameBuffer);
//         passes.present(FrameBuffer);
//         if (input::mouse_buttons(input::LEFT_BUTTON)) break;
//     }
//
// compose(frame) draws the whole picture within the box into the image it is
// given; a pass whose picture changes in part each time (a line in a new
// colour, values beside the pointer) passes touch_up(frame), which draws that
// part after the cursor is taken off.
//
// The frame check (FrameCheck, for the tests) hangs here: while it is on,
// every pass that took the cursor off also composes its picture in full over
// a copy of the frame and compares the two, so that a partial redraw that
// differs in one pixel from a full one fails the test that made it.
#pragma once

#include <cstdint>
#include <cstring>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/frame_changes.h"

namespace gfx {

// What a screen's pass draws, as the screen says it.
enum PassPicture : uint8_t {
    COMPOSED_ANEW,  // what the picture shows changed: compose it
    NOTHING_NEW,    // the same picture as at the last pass
};

// Keeps the width x height pixels (each at most OVERLAY_SIDE) at (x, y) of
// buffer, before the cursor is drawn over them, so that a still pass can put
// them back. Only the last rectangle saved is kept.
inline constexpr int OVERLAY_SIDE = 16;
void save_under_overlay(const uint8_t* buffer, int x, int y, int width, int height);

// The frame check: a copy of `frame` with `compose` drawn over it in full,
// compared with the frame.
template <typename Compose>
void check_full_redraw(const uint8_t* frame, Compose compose, const char* where) {
    uint8_t* full = frame_check_scratch();
    std::memcpy(full, frame, SCREEN_SIZE);
    compose(full);
    check_frame(frame, full, SCREEN_SIZE, where);
}

struct ScreenPasses {
    bool drawn = false;
    uint32_t drawings = 0;  // frame_drawings() when the last pass had drawn all

    // The pass's picture within the box x1..x2, y1..y2 of frame (see above).
    template <typename Compose, typename TouchUp>
    void draw(uint8_t* frame, int x1, int y1, int x2, int y2, PassPicture picture, Compose compose,
              TouchUp touch_up, const char* where) {
        if (picture == NOTHING_NEW && take_overlay_off(frame, x1, y1, x2, y2)) {
            touch_up(frame);
            if (frame_check.on) check_full_redraw(frame, compose, where);
        } else {
            compose(frame);
        }
    }
    template <typename Compose>
    void draw(uint8_t* frame, int x1, int y1, int x2, int y2, PassPicture picture, Compose compose,
              const char* where) {
        draw(frame, x1, y1, x2, y2, picture, compose, [](uint8_t*) {}, where);
    }

    // The pass has drawn all it draws over its picture (the cursor, values):
    // for a loop that presents later in its pass.
    void pass_drawn();
    // pass_drawn, then present_frame.
    void present(const uint8_t* frame) {
        pass_drawn();
        present_frame(frame);
    }

    // True when last pass's cursor was taken off frame, which then holds
    // last pass's picture in the box.
    bool take_overlay_off(uint8_t* frame, int x1, int y1, int x2, int y2);
};

}  // namespace gfx
