#include "app/screens/preview.h"

#include <cstring>

#include "app/program/lifecycle.h"
#include "app/commands/tile_tools.h"
#include "app/commands/undo.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/screen_passes.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

const PreviewLine PREVIEW_LINES[3] = {
    {16, TR("타일 이어보기")},
    {440, TR("왼쪽 단추: 왼쪽색  오른쪽 단추: 오른쪽색")},
    {458, TR("T, Esc: 돌아가기  Ctrl+Z: 되돌리기  Ctrl+Y: 다시하기")},
};

namespace {

constexpr int SIDE = 16;
constexpr int CELLS = PREVIEW_COPIES * SIDE;  // preview pixels each way, 48
constexpr int LAST_X = PREVIEW_X + PREVIEW_SIDE - 1, LAST_Y = PREVIEW_Y + PREVIEW_SIDE - 1;

int16_t s16(int v) { return static_cast<int16_t>(v); }

// Tile pixel (x, y) in all nine copies.
void draw_pixel(const uint8_t* tile, int x, int y, uint8_t* buffer) {
    for (int cx = 0; cx < PREVIEW_COPIES; ++cx)
        for (int cy = 0; cy < PREVIEW_COPIES; ++cy) {
            const int left = PREVIEW_X + (cx * SIDE + x) * PREVIEW_PIXEL;
            const int top = PREVIEW_Y + (cy * SIDE + y) * PREVIEW_PIXEL;
            gfx::fill_box(s16(left), s16(top), s16(left + PREVIEW_PIXEL - 1), s16(top + PREVIEW_PIXEL - 1),
                          tile[x * SIDE + y], buffer);
        }
}

void compose(uint8_t* buffer) {
    gfx::clear_frame(BACKGROUND, buffer);
    gfx::draw_box(s16(PREVIEW_X - 1), s16(PREVIEW_Y - 1), s16(LAST_X + 1), s16(LAST_Y + 1), WHITE, buffer);
    for (const PreviewLine& line : PREVIEW_LINES)
        gfx::draw_text(s16(320 - 4 * static_cast<int>(std::strlen(line.text))), line.y, line.text, WHITE, 0,
                       buffer);
    const uint8_t* tile = current_tile_pixels();
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y) draw_pixel(tile, x, y, buffer);
}

// The stroke's cells are preview pixels, 0 to 47 each way; it ends when the
// pointer leaves the copies or the button comes up.
void paint(PointStroke& stroke, uint8_t colour, uint8_t mask) {
    const int x = input::mouse_state.x, y = input::mouse_state.y;
    continue_gesture();
    if (x < PREVIEW_X || x > LAST_X || y < PREVIEW_Y || y > LAST_Y) {
        stroke = {};
        return;
    }
    const int px = (x - PREVIEW_X) / PREVIEW_PIXEL, py = (y - PREVIEW_Y) / PREVIEW_PIXEL;
    uint8_t* tile = current_tile_pixels();
    auto set = [tile, colour](int i, int j) { tile[(i % SIDE) * SIDE + j % SIDE] = colour; };
    stroke_to(stroke, px, py, mask, set);
}

static_assert(CELLS * PREVIEW_PIXEL == PREVIEW_SIDE);

}  // namespace

void seamless_preview() {
    using namespace input;
    gfx::ScreenPasses passes;
    Tile shown;  // the tile the copies show
    PointStroke stroke;
    for (;;) {
        for (int key; (key = platform::console().read_shortcut()) != platform::SHORTCUT_NONE;) {
            if (key == platform::SHORTCUT_T || key == platform::SHORTCUT_ESC) {
                end_gesture();
                return;
            }
            if (undo_key(key)) stroke = {};
        }

        // A still pass draws again only the tile's pixels that changed.
        const uint8_t* tile = current_tile_pixels();
        passes.draw(
            FrameBuffer, 0, 0, gfx::SCREEN_WIDTH - 1, gfx::SCREEN_HEIGHT - 1, gfx::NOTHING_NEW, compose,
            [tile, &shown](uint8_t* f) {
                for (int i = 0; i < TILE_SIZE; ++i)
                    if (tile[i] != shown[i]) draw_pixel(tile, i / SIDE, i % SIDE, f);
            },
            "seamless preview");
        std::memcpy(shown, tile, TILE_SIZE);
        draw_mouse_cursor(FrameBuffer);
        // The buttons as they were when the pointer was polled, before the
        // present takes in new input: a press that comes with a move acts
        // where it was made, and a new press is never joined to the pixel
        // of the last stroke (the editor screen reads them so too).
        const uint8_t held = mouse_buttons(LEFT_BUTTON | RIGHT_BUTTON);
        passes.present(FrameBuffer);

        if (held & LEFT_BUTTON) {
            paint(stroke, left_colour, LEFT_BUTTON);
        } else if (held & RIGHT_BUTTON) {
            paint(stroke, right_colour, RIGHT_BUTTON);
        } else {
            end_gesture();
            stroke = {};
        }
        keep_work_safe();
    }
}

}  // namespace app
