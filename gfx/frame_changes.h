// What changed in the frame since it was last presented.
//
// Every drawing operation (gfx/draw.h, draw_text, draw_mouse_cursor) notes
// the rows it draws into the frame that present_frame showed last; code that
// writes into that frame in another way (a copy from the BackdropBuffer)
// notes the rows itself. present_frame copies only the rows noted since it
// last ran, and names them to the video device, so that neither the copy
// into video memory nor the binding's search for what to show anew pays for
// rows that nobody drew. A frame in which nothing was noted is copied whole,
// as one that was written without notes.
//
// The count of drawings lets a screen's passes (gfx/screen_passes.h) see that
// nothing else drew into the frame since the last pass, so that a still pass
// redraws only a part of its frame. The frame check below proves, in the
// tests, that such partial redraws give every frame byte for byte as a full
// one would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/draw.h"

namespace gfx {

// Rows first_row to last_row (both included, clipped to the screen) of
// buffer were drawn. Only drawings into the frame last presented count.
void note_rows_drawn(const uint8_t* buffer, int first_row, int last_row);

// Grows with every note into the frame last presented, and also when a mode
// set or a present of another buffer starts the notes afresh: an unchanged
// count means that the frame holds what it held when the count was read.
uint32_t frame_drawings();

// The frame check, for tests. While it is on, present_frame compares all of
// video memory with the frame after copying only the rows noted, and every
// pass that redraws only a part of its frame (gfx/screen_passes.h) composes
// it in full beside and compares. Each comparison is counted; each mismatch
// is counted and told to `report`, with its place.
struct FrameCheck {
    bool on = false;
    long comparisons = 0;
    long mismatches = 0;
    void (*report)(const char* where) = nullptr;
};
extern FrameCheck frame_check;

// Compares what the partial redraw gave with what the full one gives.
void check_frame(const uint8_t* partial, const uint8_t* full, size_t size, const char* where);
// A whole screen to compose the full frame in beside the real one.
uint8_t* frame_check_scratch();

// --- for present_frame and init_svga ---

inline constexpr int MAX_ROW_RUNS = 240;
struct RowRun {
    int first, count;
};
// The runs of rows to copy for a present of frame: every row when frame is
// not the one presented last or nothing was noted. Returns their count.
int rows_to_present(const uint8_t* frame, RowRun* runs);
// The notes start again for the frame just presented.
void frame_presented(const uint8_t* frame);
// After a mode set video memory holds nothing of any frame.
void forget_presented_frame();

}  // namespace gfx
