// The seamless preview, a screen that only the key T opens: the current
// tile repeated 3 x 3 at 8 screen pixels per tile pixel, so that a seam
// shows where the tile meets itself, and painted on any copy with the
// point tool's rules. T or Esc returns to the editor screen.
#pragma once

#include <cstdint>

#include "gfx/language.h"

namespace app {

// The 3 x 3 copies fill (128, 48) to (511, 431).
inline constexpr int PREVIEW_X = 128, PREVIEW_Y = 48;
inline constexpr int PREVIEW_PIXEL = 8;  // screen pixels per tile pixel, each way
inline constexpr int PREVIEW_COPIES = 3;
inline constexpr int PREVIEW_SIDE = PREVIEW_COPIES * 16 * PREVIEW_PIXEL;  // 384

// The lines around the copies: what the screen is and what its keys and
// buttons do, each centred on x = 320.
struct PreviewLine {
    int16_t y;
    gfx::Text text;
};
extern const PreviewLine PREVIEW_LINES[3];

// The screen's loop, nested in the editor's turn like the browser's:
// compose, cursor, buttons (read with the pointer, as the editor screen
// reads them), present, then paint. A left or right button held on a copy
// paints the tile pixel under it in the left or right colour, with the line
// from the pixel painted at the last pass, so a held stroke has no gaps,
// even across copies; a new press starts afresh. Each stroke is one step of
// the history. Ctrl+Z and Ctrl+Y undo and redo; the other keys of the
// editor screen do nothing here.
void seamless_preview();

}  // namespace app
